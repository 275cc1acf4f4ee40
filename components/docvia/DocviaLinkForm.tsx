"use client";

import { useState } from "react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import type { DocviaLink, DocviaLinkForm as LinkFormBody } from "@/lib/api/docvia";
import { DOCVIA_CATEGORIES, neverExpiresDefault, passwordToSend } from "@/lib/docvia/rules";
import { useReadForm } from "@/lib/ui/use-read-form";

const input = "w-full rounded-md border border-slate-300 bg-white px-2 py-1.5 text-sm";

/** The link form; `link` null is a new link. */
export function DocviaLinkForm({
  link,
  saving,
  onSave,
  onClose,
}: {
  link: DocviaLink | null;
  saving: boolean;
  onSave: (body: LinkFormBody) => void;
  onClose: () => void;
}) {
  const [label, setLabel] = useReadForm(link, () => link?.label ?? "");
  const [email, setEmail] = useReadForm(link, () => link?.accountant_email ?? "");
  const [phone, setPhone] = useReadForm(link, () => link?.accountant_phone ?? "");
  const [password, setPassword] = useState("");
  const [touched, setTouched] = useState(false);
  const [otpEmail, setOtpEmail] = useReadForm(link, () => link?.otp_channels.includes("email") ?? false);
  const [otpSms, setOtpSms] = useReadForm(link, () => link?.otp_channels.includes("sms") ?? false);
  const [categories, setCategories] = useReadForm(link, (): string[] => link?.allowed_categories ?? []);
  const [autoMonthly, setAutoMonthly] = useReadForm(link, () => link?.auto_monthly ?? false);
  const [autoDay, setAutoDay] = useReadForm(link, () => link?.auto_day ?? 5);
  const [neverExpires, setNeverExpires] = useReadForm(link, () => neverExpiresDefault(link));
  const hasPassword = link?.has_password ?? false;

  const submit = () =>
    onSave({
      label,
      accountant_email: email,
      accountant_phone: phone,
      otp_channels: [...(otpEmail ? (["email"] as const) : []), ...(otpSms ? (["sms"] as const) : [])],
      allowed_categories: DOCVIA_CATEGORIES.map(([k]) => k).filter((k) => categories.includes(k)),
      auto_monthly: autoMonthly,
      auto_day: autoDay,
      never_expires: neverExpires,
      password: passwordToSend(touched, password),
    });

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={link ? "Editează linkul" : "Link nou pentru contabil"}
      size="lg"
      footer={
        <div className="flex justify-end gap-2">
          <button type="button" className="rounded-md border border-slate-300 px-3 py-2 text-sm" onClick={onClose}>
            Renunță
          </button>
          <button type="button" disabled={saving} className="rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white disabled:opacity-50" onClick={submit}>
            {link ? "Salvează" : "Creează linkul"}
          </button>
        </div>
      }
    >
      <div className="space-y-4 text-sm">
        <label className="block space-y-1">
          <span className="font-medium">Etichetă</span>
          <input value={label} placeholder="ex: Contabil — Cabinet Ionescu" onChange={(e) => setLabel(e.target.value)} className={input} />
        </label>
        <div className="grid gap-3 md:grid-cols-2">
          <label className="block space-y-1">
            <span className="font-medium">Email contabil</span>
            <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} className={input} />
          </label>
          <label className="block space-y-1">
            <span className="font-medium">Telefon contabil</span>
            <input value={phone} placeholder="07xx xxx xxx" onChange={(e) => setPhone(e.target.value)} className={input} />
          </label>
        </div>
        <p className="text-xs text-slate-500">Pe aceste date primește contabilul codurile de acces și notificările.</p>

        <fieldset className="space-y-2">
          <legend className="font-medium">Protecție (opțional)</legend>
          <label className="block space-y-1">
            <span>Parolă{hasPassword ? " (setată — lasă gol ca să o păstrezi)" : ""}</span>
            <input
              type="password"
              autoComplete="new-password"
              value={password}
              placeholder={hasPassword ? "••••••••" : "fără parolă"}
              onChange={(e) => {
                setTouched(true);
                setPassword(e.target.value);
              }}
              className={input}
            />
          </label>
          {hasPassword && touched && password === "" ? <p className="text-xs text-amber-700">Parola va fi ștearsă la salvare.</p> : null}
          <label className="flex items-center gap-2">
            <input type="checkbox" checked={otpEmail} onChange={(e) => setOtpEmail(e.target.checked)} /> Cod pe email
          </label>
          <label className="flex items-center gap-2">
            <input type="checkbox" checked={otpSms} onChange={(e) => setOtpSms(e.target.checked)} /> Cod pe SMS <span className="text-xs text-slate-500">(taxat ca SMS platformă)</span>
          </label>
        </fieldset>

        <fieldset className="space-y-2">
          <legend className="font-medium">Acces la categorii</legend>
          <p className="text-xs text-slate-500">Nimic bifat = acces la toate. Bifează doar dacă vrei să restrângi.</p>
          <div className="flex flex-wrap gap-1">
            {DOCVIA_CATEGORIES.map(([key, text]) => (
              <button
                key={key}
                type="button"
                aria-pressed={categories.includes(key)}
                onClick={() => setCategories((c) => (c.includes(key) ? c.filter((x) => x !== key) : [...c, key]))}
                className={`rounded-full px-3 py-1 text-sm ${categories.includes(key) ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
              >
                {text}
              </button>
            ))}
          </div>
        </fieldset>

        <fieldset className="space-y-2">
          <legend className="font-medium">Automat lunar</legend>
          <label className="flex flex-wrap items-center gap-2">
            <input type="checkbox" checked={autoMonthly} onChange={(e) => setAutoMonthly(e.target.checked)} /> Trimite automat contabilului documentele lunii încheiate
          </label>
          {autoMonthly ? (
            <label className="flex items-center gap-2">
              în ziua
              <select aria-label="Ziua trimiterii" value={autoDay} onChange={(e) => setAutoDay(Number(e.target.value))} className="rounded-md border border-slate-300 px-2 py-1">
                {Array.from({ length: 28 }, (_, i) => i + 1).map((d) => (
                  <option key={d} value={d}>
                    {d}
                  </option>
                ))}
              </select>
              a lunii următoare
            </label>
          ) : null}
        </fieldset>

        <label className="flex items-center gap-2">
          <input type="checkbox" checked={neverExpires} onChange={(e) => setNeverExpires(e.target.checked)} /> Linkul nu expiră{" "}
          <span className="text-xs text-slate-500">(implicit expiră după 90 de zile)</span>
        </label>
      </div>
    </PanelDialog>
  );
}
