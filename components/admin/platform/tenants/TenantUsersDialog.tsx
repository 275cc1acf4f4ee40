"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { ModalShell } from "@/components/ui/modal-shell";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ListTable } from "@/components/ui/list-table";
import { deleteNameMatches } from "@/lib/admin/tenants";
import { adminTenantsApi, type TenantUser, type TenantUserChange } from "@/lib/api/admin-tenants";
import { errorText } from "@/lib/api/error-text";
import { formatMoney } from "@/lib/format/money";
import { confirmDialog, promptDialog } from "@/lib/ui/dialog-queue";
import { Field, cardClass, inputClass, primaryButton, secondaryButton } from "../shared";
import { deleteTenantForGood } from "./delete-tenant";
import { LaterReadFailure, gateReads } from "@/components/ui/read-gate";
import { useSaveAction, startSave } from "@/components/ui/use-save-action";

const MIN_PASSWORD = 8;

/** A tenant's users, its platform and SMS switches, and the permanent delete. */
export function TenantUsersDialog({ tenantId, name, onClose }: { tenantId: number; name: string; onClose: () => void }) {
  const queryClient = useQueryClient();
  const detail = useQuery({ queryKey: ["admin-tenant", tenantId], queryFn: () => adminTenantsApi.get(tenantId) });
  const roles = useQuery({ queryKey: ["admin-tenant-roles", tenantId], queryFn: () => adminTenantsApi.listRoles(tenantId) });
  const [adding, setAdding] = useState(false);
  const [passwordFor, setPasswordFor] = useState<TenantUser | null>(null);
  const [deleteName, setDeleteName] = useState("");
  const [busy, setBusy] = useState(false);
  const tenant = detail.data?.tenant;
  const users = detail.data?.users ?? [];
  const title = tenant?.name ?? name;

  const refresh = async () => {
    await queryClient.invalidateQueries({ queryKey: ["admin-tenants"] });
    await queryClient.invalidateQueries({ queryKey: ["admin-tenant", tenantId] });
  };

  const run = async (work: () => Promise<string>, failure = "Operația a eșuat.") => {
    setBusy(true);
    const outcome = startSave();
    try {
      outcome.done(await work());
      await refresh();
      return true;
    } catch (error) {
      toast.error(errorText(error, failure));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const change = (u: TenantUser, body: TenantUserChange, done: string) => run(async () => (await adminTenantsApi.updateUser(tenantId, u.user_id, body), done));

  const changeRole = async (u: TenantUser) => {
    const list = roles.data;
    if (!list) {
      toast.error("Lista de roluri nu s-a încărcat.");
      return;
    }
    const answer = await promptDialog(`Rol nou pentru ${u.email} (${list.map((r) => r.slug).join(", ")}). Rol curent: ${u.role_slug}`, u.role_slug);
    const slug = answer?.trim();
    if (!slug || slug === u.role_slug) return;
    await change(u, { role_slug: slug }, "User actualizat.");
  };

  const sendReset = async (u: TenantUser) => {
    if (!(await confirmDialog(`Trimite email reset parolă către ${u.email}?`))) return;
    await change(u, { send_reset_email: true }, "Email de reset trimis.");
  };

  const remove = async (u: TenantUser) => {
    if (!(await confirmDialog(`Elimini ${u.email} din tenant? (link inactivat — userul nu se șterge)`, { danger: true }))) return;
    await run(async () => (await adminTenantsApi.removeUser(tenantId, u.user_id), "User eliminat."));
  };

  const togglePlatform = () =>
    tenant &&
    run(async () => {
      const answer = await adminTenantsApi.togglePlatform(tenantId, !tenant.is_platform);
      return answer.is_platform ? "Firmă marcată ca platformă — din ea se emit facturile către tenanți." : "Firma nu mai este firma platformei.";
    });

  const toggleSms = () =>
    tenant &&
    run(async () => {
      await adminTenantsApi.toggleSms(tenantId, !tenant.sms_enabled);
      return tenant.sms_enabled ? "Funcția SMS a fost dezactivată." : "Funcția SMS a fost activată.";
    });

  const hardDelete = async () => {
    if (!tenant) return;
    if (await deleteTenantForGood(tenantId, tenant.name, deleteName)) {
      await queryClient.invalidateQueries({ queryKey: ["admin-tenants"] });
      onClose();
    }
  };

  return (
    <PanelDialog open onClose={onClose} title={`${title} — useri`} size="xl">
      {detail.isLoading ? <p className="text-sm text-slate-500">Se încarcă…</p> : null}
      {gateReads([detail], { loading: null })}
      {tenant ? (
        <div className="space-y-4">
          <div className="grid gap-3 md:grid-cols-2">
            <section className={cardClass} aria-label="Firma platformei">
              <h3 className="text-sm font-semibold text-slate-800">Firma platformei</h3>
              <p className="text-xs text-slate-500">Marcată, firma emite facturile platformei către tenanți, iar SMS-urile ei proprii sunt cost intern, fără card.</p>
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" checked={tenant.is_platform} disabled={busy} onChange={() => void togglePlatform()} />
                Firma platformei
              </label>
            </section>
            <section className={cardClass} aria-label="Funcție SMS">
              <h3 className="text-sm font-semibold text-slate-800">Funcție SMS</h3>
              <p className="text-sm">
                {tenant.sms_enabled ? "Activă" : "Dezactivată"}
                {` · ${tenant.sms_sent_count} trimise`}
                {tenant.sms_unbilled_cents > 0 ? ` · nefacturat ${formatMoney(tenant.sms_unbilled_cents / 100, tenant.sms_currency)}` : null}
              </p>
              <button type="button" className={secondaryButton} disabled={busy} onClick={() => void toggleSms()}>
                {tenant.sms_enabled ? "Dezactivează SMS" : "Activează SMS"}
              </button>
            </section>
          </div>

          {/* The form's role picker lists the tenant's roles: without them it would offer only its default. */}
          <div className="flex flex-wrap items-center justify-end gap-2">
            <LaterReadFailure read={roles} className="" />
            <button type="button" className={primaryButton} disabled={!roles.data} onClick={() => setAdding((a) => !a)}>
              Adaugă user
            </button>
          </div>
          {adding && roles.data ? <NewUserForm tenantId={tenantId} roles={roles.data} onDone={() => setAdding(false)} refresh={refresh} /> : null}

          {users.length === 0 ? (
            <p className="text-sm text-slate-500">Niciun user asociat.</p>
          ) : (
            <ListTable headers={["Email", "Nume", "Rol", "Activ", "Verificări", "Invitat", "Acțiuni"]}>
              {users.map((u) => (
                <tr key={u.user_id} aria-label={u.email}>
                  <td className="px-3 py-2">{u.email}</td>
                  <td className="px-3 py-2">{u.full_name || "—"}</td>
                  <td className="px-3 py-2">
                    <button type="button" className="text-indigo-700 hover:underline" title="Schimbă rolul" onClick={() => void changeRole(u)}>
                      {u.role_slug}
                    </button>
                  </td>
                  <td className="px-3 py-2">{u.is_active ? "Da" : "Nu"}</td>
                  <td className="px-3 py-2 text-xs">
                    <span title="Email verificat">{u.is_email_verified ? "✉ ✓" : "✉ ✗"}</span> <span title="Telefon verificat">{u.is_phone_verified ? "☎ ✓" : "☎ ✗"}</span>
                    {u.accepts_marketing_email || u.accepts_marketing_sms ? <span className="ml-1 rounded bg-indigo-50 px-1 text-indigo-700">Promo</span> : null}
                  </td>
                  <td className="px-3 py-2">{u.invited_at ? new Date(u.invited_at).toLocaleDateString("ro-RO") : "—"}</td>
                  <td className="px-3 py-2">
                    <div className="flex flex-wrap gap-1">
                      <button type="button" className={secondaryButton} disabled={busy} onClick={() => setPasswordFor(u)}>
                        Parolă nouă
                      </button>
                      <button type="button" className={secondaryButton} disabled={busy} onClick={() => void sendReset(u)}>
                        Email reset
                      </button>
                      <button type="button" className={secondaryButton} disabled={busy} onClick={() => void change(u, { is_active: !u.is_active }, "User actualizat.")}>
                        {u.is_active ? "Dezactivează" : "Activează"}
                      </button>
                      <button type="button" className={`${secondaryButton} text-red-700`} disabled={busy} onClick={() => void remove(u)}>
                        Elimină
                      </button>
                    </div>
                  </td>
                </tr>
              ))}
            </ListTable>
          )}

          <section className="space-y-2 rounded-xl border border-red-200 bg-red-50 p-4" aria-label="Ștergere definitivă">
            <h3 className="text-sm font-semibold text-red-800">Ștergere definitivă</h3>
            <p className="text-xs text-red-700">
              Ireversibil: se șterg toate datele firmei (clienți, facturi, contracte, stoc…) și userii care nu mai au altă firmă. Scrie numele exact al firmei pentru confirmare.
            </p>
            <div className="flex flex-wrap gap-2">
              <input aria-label="Numele firmei pentru ștergere" className={`${inputClass} mt-0 max-w-sm`} value={deleteName} onChange={(e) => setDeleteName(e.target.value)} />
              <button type="button" className="rounded-md bg-red-600 px-3 py-2 text-sm text-white hover:bg-red-700 disabled:opacity-50" disabled={!deleteNameMatches(deleteName, tenant.name) || busy} onClick={() => void hardDelete()}>
                Șterge definitiv
              </button>
            </div>
          </section>
        </div>
      ) : null}
      {passwordFor ? (
        <PasswordPrompt
          email={passwordFor.email}
          onCancel={() => setPasswordFor(null)}
          onSubmit={async (password) => {
            if (await change(passwordFor, { new_password: password }, "Parolă schimbată + sesiunile vechi invalidate.")) setPasswordFor(null);
          }}
        />
      ) : null}
    </PanelDialog>
  );
}

/** The new password, asked in a masked field. */
function PasswordPrompt({ email, onCancel, onSubmit }: { email: string; onCancel: () => void; onSubmit: (password: string) => Promise<void> }) {
  const [password, setPassword] = useState("");
  return (
    <ModalShell open onDismiss={onCancel} title={`Parolă nouă pentru ${email}`}>
      <form
        noValidate
        className="mt-3 space-y-3"
        onSubmit={(e) => {
          e.preventDefault();
          const value = password.trim();
          if (value.length < MIN_PASSWORD) {
            toast.error("Parolă prea scurtă (min 8 caractere).");
            return;
          }
          void onSubmit(value);
        }}
      >
        <Field label="Parolă nouă (min 8 caractere)">
          <input type="password" autoComplete="new-password" autoFocus className={inputClass} value={password} onChange={(e) => setPassword(e.target.value)} />
        </Field>
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButton} onClick={onCancel}>
            Anulează
          </button>
          <button type="submit" className={primaryButton}>
            Schimbă parola
          </button>
        </div>
      </form>
    </ModalShell>
  );
}

function NewUserForm({ tenantId, roles, onDone, refresh }: { tenantId: number; roles: { slug: string; name: string }[]; onDone: () => void; refresh: () => Promise<void> }) {
  const [email, setEmail] = useState("");
  const [fullName, setFullName] = useState("");
  const [role, setRole] = useState("admin_firma");
  const [invite, setInvite] = useState(true);
  const [password, setPassword] = useState("");
  const { saving, runSave } = useSaveAction();
  const ready = email.trim() !== "" && (invite || password.length >= MIN_PASSWORD);

  const submit = async () => {
    await runSave(async (done) => {
      await adminTenantsApi.addUser(tenantId, { email: email.trim(), full_name: fullName.trim(), role_slug: role, password: invite ? "" : password, send_invitation: invite });
      done(invite ? "User invitat — email cu link de setare parolă trimis." : "User adăugat cu parolă setată direct.");
      setPassword("");
      await refresh();
      onDone();
    }, "Salvare eșuată.");
  };

  return (
    <form
      noValidate
      className={cardClass}
      aria-label="User nou pe acest tenant"
      onSubmit={(e) => {
        e.preventDefault();
        if (ready) void submit();
      }}
    >
      <h3 className="text-sm font-semibold text-slate-800">User nou pe acest tenant</h3>
      <div className="grid gap-3 sm:grid-cols-3">
        <Field label="Email *">
          <input type="email" className={inputClass} value={email} onChange={(e) => setEmail(e.target.value)} />
        </Field>
        <Field label="Nume complet">
          <input className={inputClass} value={fullName} onChange={(e) => setFullName(e.target.value)} />
        </Field>
        <Field label="Rol">
          <select className={inputClass} value={role} onChange={(e) => setRole(e.target.value)}>
            {(roles.length ? roles : [{ slug: "admin_firma", name: "admin_firma" }]).map((r) => (
              <option key={r.slug} value={r.slug}>{`${r.name} (${r.slug})`}</option>
            ))}
          </select>
        </Field>
      </div>
      <fieldset className="space-y-1 text-sm">
        <legend className="text-slate-600">Setare parolă</legend>
        <label className="flex items-center gap-2">
          <input type="radio" name="password-mode" checked={invite} onChange={() => setInvite(true)} />
          Trimite invitație pe email
          <span className="text-xs text-slate-500">(userul primește un link de setare a parolei, valabil 1 oră)</span>
        </label>
        <label className="flex items-center gap-2">
          <input type="radio" name="password-mode" checked={!invite} onChange={() => setInvite(false)} />
          Setez parola acum
        </label>
      </fieldset>
      {!invite ? (
        <Field label="Parolă (min 8 caractere)" note="O transmiți tu userului.">
          <input type="password" autoComplete="new-password" className={inputClass} value={password} onChange={(e) => setPassword(e.target.value)} />
        </Field>
      ) : null}
      <button type="submit" className={primaryButton} disabled={!ready || saving}>
        {invite ? "Trimite invitație" : "Creează user"}
      </button>
    </form>
  );
}
