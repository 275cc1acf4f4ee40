"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { defaultSmtpConfig, smtpApi, smtpStatusQueryKey, type SmtpConfig } from "@/lib/api/smtp";
import { canSaveSmtp, smtpSecurityOf, withSmtpSecurity, type SmtpSecurity } from "@/lib/settings/communication";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

const input = "w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";
const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";
const primary = "rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50";

const securityChoices: Array<{ value: SmtpSecurity; label: string }> = [
  { value: "starttls", label: "STARTTLS (port 587)" },
  { value: "ssl", label: "SSL/TLS (port 465)" },
  { value: "none", label: "Niciuna" },
];

/** The company's own mail server, instead of the platform's. */
export function SmtpCard() {
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey: smtpStatusQueryKey, queryFn: () => smtpApi.getStatus(), staleTime: 60_000 });
  const configured = status.data?.configured === true;
  const [open, setOpen] = useState(false);
  // Never filled from the stored configuration: the password is write-only.
  const [form, setForm] = useState<SmtpConfig>(defaultSmtpConfig);
  const [showPassword, setShowPassword] = useState(false);
  const { saving, runSave: runSaving } = useSaveAction();
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const reload = () => queryClient.invalidateQueries({ queryKey: smtpStatusQueryKey });
  const set = (patch: Partial<SmtpConfig>) => setForm((f) => ({ ...f, ...patch }));

  const save = async () => {
    await runSaving(async (done) => {
      await smtpApi.saveConfig(form);
      done("SMTP salvat.");
      setOpen(false);
      setForm((f) => ({ ...f, password: "" }));
      await reload();
    }, "Eșec salvare.");
  };

  const test = async () => {
    await runBusyWrite(async (done) => {
      const answer = await smtpApi.test();
      done(answer?.message ?? "");
      await reload();
    }, "Test eșuat.");
  };

  const remove = async () => {
    if (!(await confirmDialog("Ștergi config SMTP? Emailurile vor merge din no-reply."))) return;
    await runBusyWrite(async (done) => {
      await smtpApi.deleteConfig();
      done("Config SMTP șters — emailurile vor merge din no-reply platformă.");
      await reload();
    }, "Eșec salvare.");
  };

  // Without the status the card cannot tell which server sends: it says why instead.
  const unread = gateReads([status]);
  if (unread) {
    return (
      <div className="space-y-2 py-3">
        <p className="text-sm font-medium text-slate-900">SMTP per firmă</p>
        {unread}
      </div>
    );
  }

  return (
    <div className="space-y-2 py-3">
      <div className="flex flex-wrap items-center gap-2">
        <p className="text-sm font-medium text-slate-900">SMTP per firmă</p>
        <span className="rounded-full bg-slate-100 px-2 py-0.5 text-xs text-slate-700">
          {configured ? `Activ acum: serverul tău (${status.data?.from_email ?? ""})` : "Activ acum: serverul standard al platformei"}
        </span>
      </div>
      <p className="text-sm text-slate-600">
        {configured
          ? "Emailurile către clienți pleacă din serverul tău SMTP."
          : "Momentan emailurile pleacă prin serverul standard al platformei, cu brandul tău. Opțional, poți configura un server SMTP propriu (Gmail, Outlook, Mailgun) ca să trimiți din adresa ta."}
      </p>
      <div className="flex flex-wrap gap-2">
        {configured ? (
          <>
            <button type="button" className={button} disabled={busy} onClick={() => void test()}>
              Test
            </button>
            <button type="button" className={button} disabled={busy} onClick={() => void remove()}>
              Șterge
            </button>
          </>
        ) : null}
        <button type="button" className={button} onClick={() => setOpen((o) => !o)}>
          {open ? "Renunță" : configured ? "Modifică" : "Configurează"}
        </button>
      </div>
      {open ? (
        <div role="group" aria-label="Configurare SMTP" className="grid grid-cols-1 gap-3 rounded-lg border border-slate-200 p-3 sm:grid-cols-2">
          <label className="text-sm">
            Host *
            <input className={input} value={form.host} onChange={(e) => set({ host: e.target.value })} />
          </label>
          <label className="text-sm">
            Port *
            <input className={input} type="number" value={form.port} onChange={(e) => set({ port: Number(e.target.value) })} />
          </label>
          <label className="text-sm">
            Securitate
            <select className={input} value={smtpSecurityOf(form)} onChange={(e) => setForm((f) => withSmtpSecurity(f, e.target.value as SmtpSecurity))}>
              {securityChoices.map((c) => (
                <option key={c.value} value={c.value}>
                  {c.label}
                </option>
              ))}
            </select>
          </label>
          <label className="text-sm">
            Username *
            <input className={input} autoComplete="off" value={form.username} onChange={(e) => set({ username: e.target.value })} />
          </label>
          <label className="text-sm">
            Password *
            <span className="flex gap-1">
              <input
                className={input}
                type={showPassword ? "text" : "password"}
                autoComplete="new-password"
                placeholder="App password sau parolă"
                value={form.password}
                onChange={(e) => set({ password: e.target.value })}
              />
              <button type="button" className={button} onClick={() => setShowPassword((s) => !s)} aria-label={showPassword ? "Ascunde parola" : "Arată parola"}>
                {showPassword ? "Ascunde" : "Arată"}
              </button>
            </span>
          </label>
          <label className="text-sm">
            From email *
            <input className={input} type="email" value={form.from_email} onChange={(e) => set({ from_email: e.target.value })} />
          </label>
          <label className="text-sm">
            From name
            <input className={input} placeholder="Firma SRL" value={form.from_name} onChange={(e) => set({ from_name: e.target.value })} />
          </label>
          <div className="flex items-end">
            <button type="button" className={primary} disabled={saving || !canSaveSmtp(form)} onClick={() => void save()}>
              {saving ? "Se salvează..." : "Salvează"}
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
