"use client";

import { useState } from "react";
import { integerOr, smtpSecurityOf, typedSecret, type SmtpSecurity } from "@/lib/admin/platform-services";
import { platformEmailApi, type PlatformEmailStatus } from "@/lib/api/platform-services";
import { gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, Field, PanelForm, SaveRow, SecretInput, TestSendForm, inputClass, secondaryButton, useSettingsPanel } from "../shared";

const KEY = ["admin-platform-email"];

const toForm = (s: PlatformEmailStatus | undefined) => ({
  host: s?.host ?? "",
  port: String(s?.port ?? 587),
  // The user name is not read back.
  username: "",
  password: "",
  security: smtpSecurityOf(s),
  from_name: s?.from_name ?? "",
  from_email: s?.from_email ?? "",
  is_active: s?.is_active ?? false,
});

const SECURITY: [SmtpSecurity, string][] = [
  ["tls", "STARTTLS (587)"],
  ["ssl", "SSL/TLS (465)"],
  ["none", "Niciuna"],
];

export function PlatformEmailPanel() {
  return (
    <AdminGate>
      <Email />
    </AdminGate>
  );
}

function Email() {
  const { status, form, set, saving, save: savePanel, busy, call } = useSettingsPanel(KEY, () => platformEmailApi.get(), toForm);
  const [to, setTo] = useState("");
  const s = status.data;

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  const save = () =>
    savePanel(
      () =>
        platformEmailApi.save({
          host: form.host.trim(),
          port: integerOr(form.port, 587),
          username: form.username,
          use_tls: form.security === "tls",
          use_ssl: form.security === "ssl",
          from_email: form.from_email.trim(),
          from_name: form.from_name.trim(),
          is_active: form.is_active,
          password: typedSecret(form.password),
        }),
      { password: "" },
      "Configurare salvată.",
    );

  return (
    <div className="space-y-4">
      <PanelForm title="SMTP platformă" onSave={() => void save()}>
        <p className="text-sm text-slate-600">Serverul emailurilor de cont ale platformei (confirmare cont, resetare parolă); când e activ înlocuiește setările din mediul serviciului.</p>
        {s?.username_masked ? <p className="text-xs text-slate-500">{`Utilizator salvat: ${s.username_masked}`}</p> : null}
        <div className="grid gap-3 sm:grid-cols-[2fr_1fr]">
          <Field label="Server SMTP">
            <input className={inputClass} value={form.host} onChange={(e) => set({ host: e.target.value })} />
          </Field>
          <Field label="Port">
            <input type="number" className={inputClass} value={form.port} onChange={(e) => set({ port: e.target.value })} />
          </Field>
        </div>
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Utilizator">
            <input className={inputClass} autoComplete="off" value={form.username} onChange={(e) => set({ username: e.target.value })} />
          </Field>
          <SecretInput label="Parolă" value={form.password} stored={s?.configured ?? false} onChange={(v) => set({ password: v })} />
        </div>
        <fieldset className="text-sm">
          <legend className="text-slate-600">Securitate</legend>
          <div className="mt-1 flex flex-wrap gap-4">
            {SECURITY.map(([value, label]) => (
              <label key={value} className="flex items-center gap-1.5">
                <input type="radio" name="smtp-security" checked={form.security === value} onChange={() => set({ security: value })} />
                {label}
              </label>
            ))}
          </div>
        </fieldset>
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Nume expeditor">
            <input className={inputClass} value={form.from_name} onChange={(e) => set({ from_name: e.target.value })} />
          </Field>
          <Field label="Adresă expeditor (From)">
            <input type="email" className={inputClass} value={form.from_email} onChange={(e) => set({ from_email: e.target.value })} />
          </Field>
        </div>
        <Check label="SMTP platformă activ" checked={form.is_active} onChange={(v) => set({ is_active: v })} />
        <SaveRow saving={saving}>
          {s?.configured ? (
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void call(() => platformEmailApi.test(), "Test eșuat.")}>
              Trimite email de test
            </button>
          ) : null}
        </SaveRow>
      </PanelForm>
      <TestSendForm title="Trimite un email de test" onSend={() => void call(() => platformEmailApi.testSend(to.trim()), "Trimitere eșuată.")} disabled={!to.trim() || busy}>
        <input aria-label="Adresă de test" type="email" className={`${inputClass} mt-0 max-w-xs`} value={to} onChange={(e) => setTo(e.target.value)} />
      </TestSendForm>
    </div>
  );
}
