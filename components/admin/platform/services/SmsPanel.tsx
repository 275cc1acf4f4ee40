"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { centsText, normalizePhoneE164, priceToCents, typedSecret } from "@/lib/admin/platform-services";
import { platformSmsApi, type PlatformSmsStatus } from "@/lib/api/platform-services";
import { AdminGate, Check, Field, SecretInput, Tile, cardClass, inputClass, primaryButton, secondaryButton, useServiceCall, useStatusForm } from "../shared";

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
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey: KEY, queryFn: () => platformSmsApi.get() });
  const [form, set] = useStatusForm(status, toForm);
  const { saving, runSave } = useSaveAction();
  const [to, setTo] = useState("");
  const { busy, call } = useServiceCall(KEY);
  const s = status.data;

  // The form starts from the stored values; nothing typed is lost to the first answer.
  if (status.isPending) return <p className="py-6 text-center text-sm text-slate-500">Se încarcă…</p>;

  const save = () =>
    runSave(async () => {
      await platformSmsApi.save({
        sender: form.sender.trim(),
        price_per_sms_cents: priceToCents(form.price),
        currency: form.currency.trim().toUpperCase() || "EUR",
        is_active: form.is_active,
        api_token: typedSecret(form.api_token),
      });
      set({ api_token: "" });
      toast.success("Configurare salvată.");
      await queryClient.invalidateQueries({ queryKey: KEY });
    }, "Salvare eșuată.");


  const sendTest = () => {
    const number = normalised(to);
    setTo(number);
    void call(() => platformSmsApi.testSend(number), "Trimitere eșuată.");
  };

  return (
    <div className="space-y-4">
      <form
        noValidate
        className={cardClass}
        aria-label="SMS platformă"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <h2 className="text-base font-semibold text-slate-900">SMS platformă</h2>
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
        <div className="flex flex-wrap gap-2">
          <button type="submit" className={primaryButton} disabled={saving}>
            Salvează
          </button>
          {s?.token_set ? (
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void call(() => platformSmsApi.test(), "Test eșuat.")}>
              Testează conexiunea
            </button>
          ) : null}
        </div>
      </form>
      <form
        noValidate
        className={cardClass}
        aria-label="Trimite un SMS de test"
        onSubmit={(e) => {
          e.preventDefault();
          sendTest();
        }}
      >
        <h3 className="text-sm font-semibold text-slate-800">Trimite un SMS de test</h3>
        <p className="text-xs text-slate-500">Un mesaj real prin contul platformei, nefacturat.</p>
        <div className="flex flex-wrap gap-2">
          <input aria-label="Număr de test" type="tel" className={`${inputClass} mt-0 max-w-xs`} placeholder="+40722123456" value={to} onChange={(e) => setTo(e.target.value)} onBlur={() => setTo(normalised(to))} />
          <button type="submit" className={secondaryButton} disabled={!to.trim() || !s?.token_set || busy}>
            Trimite test
          </button>
        </div>
      </form>
    </div>
  );
}
