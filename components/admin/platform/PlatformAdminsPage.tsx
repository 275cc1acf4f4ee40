"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { platformAdminsApi, type PlatformAdmin } from "@/lib/api/platform-admins";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { AdminGate, PageHeader, cardClass, inputClass, primaryButton, secondaryButton } from "./shared";
import { gateReads } from "@/components/ui/read-gate";
import { startSave } from "@/components/ui/use-save-action";

const KEY = ["admin-platform-admins"];

/** Who may enter the Admin area, and who is a superuser. */
export function PlatformAdminsPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Administratori platformă" />
      <AdminGate>
        <PlatformAdmins />
      </AdminGate>
    </div>
  );
}

function Badge({ children, tone }: { children: string; tone: string }) {
  return <span className={`rounded px-1.5 py-0.5 text-xs ${tone}`}>{children}</span>;
}

function PlatformAdmins() {
  const queryClient = useQueryClient();
  const admins = useQuery({ queryKey: KEY, queryFn: () => platformAdminsApi.list() });
  const [email, setEmail] = useState("");
  const [busy, setBusy] = useState(false);
  const list = admins.data ?? [];
  const iAmSuperuser = list.some((a) => a.is_self && a.is_superuser);
  const refresh = () => queryClient.invalidateQueries({ queryKey: KEY });

  const run = async (work: () => Promise<string>, failure: string) => {
    setBusy(true);
    const outcome = startSave();
    try {
      outcome.done(await work());
      await refresh();
    } catch {
      toast.error(failure);
    } finally {
      setBusy(false);
    }
  };

  const grant = () => {
    if (!email.trim()) return;
    void run(async () => {
      const answer = await platformAdminsApi.grant(email);
      setEmail("");
      return `${answer.email} este acum administrator platformă.`;
    }, "Acordarea a eșuat.");
  };

  const superuser = async (a: PlatformAdmin, value: boolean) => {
    const question = value ? `Faci ${a.email} superuser? Va avea acces total la platformă.` : `Retragi statutul de superuser pentru ${a.email}?`;
    if (!(await confirmDialog(question, { danger: !value }))) return;
    void run(async () => {
      await platformAdminsApi.setSuperuser(a.id, value);
      return value ? `${a.email} este acum superuser.` : `Statut de superuser retras pentru ${a.email}.`;
    }, "Operația a eșuat.");
  };

  const revoke = async (a: PlatformAdmin) => {
    if (!(await confirmDialog(`Revoci accesul de administrator pentru ${a.email}?`, { danger: true }))) return;
    void run(async () => {
      await platformAdminsApi.revoke(a.id);
      return "Acces revocat.";
    }, "Revocarea a eșuat.");
  };

  return (
    <div className="space-y-4">
      <p className="text-sm text-slate-600">
        Administratorii platformei pot intra în zona Admin. Se adaugă și se elimină după email; persoana trebuie să aibă deja un cont.
      </p>
      <section className={cardClass}>
        <h2 className="text-sm font-semibold text-slate-800">Adaugă administrator</h2>
        <form
          noValidate
          className="flex flex-wrap gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            grant();
          }}
        >
          <input type="email" aria-label="Email administrator" placeholder="email@exemplu.ro" className={`${inputClass} mt-0 max-w-sm`} value={email} onChange={(e) => setEmail(e.target.value)} />
          <button type="submit" className={primaryButton} disabled={!email.trim() || busy}>
            Adaugă
          </button>
        </form>
      </section>
      <section className={cardClass}>
        <h2 className="text-sm font-semibold text-slate-800">{admins.data ? `Administratori activi (${list.length})` : "Administratori activi"}</h2>
        {admins.isLoading ? <p className="text-sm text-slate-500">Se încarcă…</p> : null}
        {gateReads([admins], { loading: null })}
        {admins.isSuccess && list.length === 0 ? <p className="text-sm text-slate-500">Niciun administrator.</p> : null}
        <ul className="divide-y divide-slate-100">
          {list.map((a) => (
            <li key={a.id} className="flex flex-wrap items-center justify-between gap-2 py-2" aria-label={a.email}>
              <div>
                <div className="flex flex-wrap items-center gap-1.5 text-sm font-medium text-slate-900">
                  {a.full_name || a.email}
                  {a.is_superuser ? <Badge tone="bg-amber-100 text-amber-800">superuser</Badge> : null}
                  {a.is_self ? <Badge tone="bg-indigo-100 text-indigo-800">tu</Badge> : null}
                  {!a.is_active ? <Badge tone="bg-slate-100 text-slate-600">inactiv</Badge> : null}
                </div>
                <div className="text-xs text-slate-500">{a.email}</div>
              </div>
              <div className="flex gap-2">
                {iAmSuperuser && !a.is_superuser ? (
                  <button type="button" className={secondaryButton} disabled={busy} onClick={() => void superuser(a, true)}>
                    Superuser
                  </button>
                ) : null}
                {iAmSuperuser && a.is_superuser ? (
                  <button
                    type="button"
                    className={secondaryButton}
                    disabled={busy || a.is_self}
                    title={a.is_self ? "Nu îți poți retrage propriul statut de superuser" : undefined}
                    onClick={() => void superuser(a, false)}
                  >
                    Retrage
                  </button>
                ) : null}
                <button
                  type="button"
                  className={`${secondaryButton} text-red-700`}
                  disabled={busy || a.is_self || a.is_superuser}
                  title={a.is_self ? "Nu îți poți revoca propriul acces" : a.is_superuser ? "Retrage întâi statutul de superuser" : undefined}
                  onClick={() => void revoke(a)}
                >
                  Revocă
                </button>
              </div>
            </li>
          ))}
        </ul>
      </section>
      <p className="text-xs text-slate-500">
        Adăugarea dă nivelul de administrator platformă. Doar superuserii văd butoanele de superuser. Nimeni nu își poate retrage propriul acces și platforma nu poate rămâne fără administratori.
        {list.length > 0 && !iAmSuperuser ? " Primul superuser se creează pe server, cu comanda createsuperuser a serviciului." : null}
      </p>
    </div>
  );
}
