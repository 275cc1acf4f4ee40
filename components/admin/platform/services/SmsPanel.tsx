"use client";

import { useState } from "react";
import { centsText, normalizePhoneE164, priceToCents, typedSecret } from "@/lib/admin/platform-services";
import { platformSmsApi, type PlatformSmsStatus } from "@/lib/api/platform-services";
import { gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, Field, PanelForm, SaveRow, SecretInput, TestSendForm, Tile, inputClass, secondaryButton, useSettingsPanel } from "../shared";

const KEY = ["admin-platform-sms"];

const toForm = (s: PlatformSmsStatus | undefined) => ({
  api_token: "",
  sender: s?.sender ?? "",
  price: centsText(s?.price_per_sms_cents ?? 0),
  currency: s?.currency || "EUR",
  is_active: s?.is_active ?? false,
});

/** The number as sent: international form, else what was typed. */
const normalised = (typed: string) => normalizePhoneE164(typed) || typed;

export function PlatformSmsPanel() {
  return (
    <AdminGate>
      <Sms />
    </AdminGate>
  );
}

function Sms() {
  const { status, form, set, saving, save: savePanel, busy, call } = useSettingsPanel(KEY, () => platformSmsApi.get(), toForm);
  const [to, setTo] = useState("");
  const s = status.data;

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  const save = () =>
    savePanel(
      () =>
        platformSmsApi.save({
          sender: form.sender.trim(),
          price_per_sms_cents: priceToCents(form.price),
          currency: form.currency.trim().toUpperCase() || "EUR",
          is_active: form.is_active,
          api_token: typedSecret(form.api_token),
        }),
      { api_token: "" },
      "Configurare salvată.",
    );

  const sendTest = () => {
    const number = normalised(to);
    setTo(number);
    void call(() => platformSmsApi.testSend(number), "Trimitere eșuată.");
  };

  return (
    <div className="space-y-4">
      <PanelForm title="SMS platformă" onSave={() => void save()}>
        <p className="text-sm text-slate-600">
          Un singur cont GatewayAPI trimite SMS-urile tenanților; tenanții doar pornesc funcția. Prețul de revânzare per SMS se adaugă la factura lor.
        </p>
        <div className="grid gap-3 sm:grid-cols-3">
          <Tile label="Stare" value={s?.configured ? "Activ" : "Inactiv"} tone={s?.configured ? "good" : "bad"} />
          <Tile label="SMS trimise" value={s?.total_sent ?? 0} />
          <Tile label="Sold nefacturat" value={`${centsText(s?.total_unbilled_cents ?? 0)} ${s?.currency ?? "EUR"}`} />
        </div>
        <SecretInput label="Token GatewayAPI" value={form.api_token} stored={s?.token_set ?? false} onChange={(v) => set({ api_token: v })} />
        <div className="grid gap-3 sm:grid-cols-3">
          <Field label="Sender (max 15)">
            <input className={inputClass} maxLength={15} value={form.sender} onChange={(e) => set({ sender: e.target.value })} />
          </Field>
          <Field label="Preț / SMS (taxat tenant)">
            <input type="number" step={0.01} min={0} className={inputClass} value={form.price} onChange={(e) => set({ price: e.target.value })} />
          </Field>
          <Field label="Monedă">
            <input className={inputClass} maxLength={3} value={form.currency} onChange={(e) => set({ currency: e.target.value.toUpperCase() })} />
          </Field>
        </div>
        <Check label="Funcția SMS este activă pe platformă" checked={form.is_active} onChange={(v) => set({ is_active: v })} />
        <SaveRow saving={saving}>
          {s?.token_set ? (
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void call(() => platformSmsApi.test(), "Test eșuat.")}>
              Testează conexiunea
            </button>
          ) : null}
        </SaveRow>
      </PanelForm>
      <TestSendForm title="Trimite un SMS de test" note="Un mesaj real prin contul platformei, nefacturat." onSend={sendTest} disabled={!to.trim() || !s?.token_set || busy}>
        <input aria-label="Număr de test" type="tel" className={`${inputClass} mt-0 max-w-xs`} placeholder="+40722123456" value={to} onChange={(e) => setTo(e.target.value)} onBlur={() => setTo(normalised(to))} />
      </TestSendForm>
    </div>
  );
}
