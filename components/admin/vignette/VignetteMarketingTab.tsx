"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useSaveAction } from "@/components/ui/use-save-action";
import { vignetteAdminApi, type VignetteMarketingConfig } from "@/lib/api/vignette-admin";
import { marketingBody, marketingForm, type MarketingForm } from "@/lib/admin/vignette-marketing";
import { gateReads } from "@/components/ui/read-gate";

const MARKETING_KEY = ["admin-vignette-marketing"] as const;
const input = "w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm";

function Check({ label, checked, disabled, onChange }: { label: string; checked: boolean; disabled?: boolean; onChange: (v: boolean) => void }) {
  return (
    <label className={`flex items-center gap-2 text-sm ${disabled ? "text-slate-400" : ""}`}>
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} />
      {label}
    </label>
  );
}

export function VignetteMarketingTab() {
  const queryClient = useQueryClient();
  const config = useQuery({ queryKey: MARKETING_KEY, queryFn: () => vignetteAdminApi.getMarketingConfig() });
  const [edits, setEdits] = useState<Partial<MarketingForm>>({});
  const { saving, runSave } = useSaveAction();
  const unread = gateReads([config], { loading: <p className="py-6 text-center text-sm text-slate-500">Se încarcă...</p> });
  if (unread || !config.data) return unread;
  const form: MarketingForm = { ...marketingForm(config.data), ...edits };
  const set = (change: Partial<MarketingForm>) => setEdits((e) => ({ ...e, ...change }));

  const save = () =>
    runSave(async (done) => {
      const saved = await vignetteAdminApi.saveMarketingConfig(marketingBody(form));
      queryClient.setQueryData<VignetteMarketingConfig>(MARKETING_KEY, saved);
      setEdits({});
      done("Marketing salvat.");
    }, "Eroare la salvare.");

  const platform = (prefix: "fb" | "tiktok", title: string, pixelLabel: string, testLabel: string, tokenLabel: string, tokenSet: boolean) => {
    const token = form[`${prefix}_capi_token`];
    return (
      <section className="space-y-2 rounded-lg border border-slate-200 bg-white p-4" aria-label={title}>
        <h3 className="text-sm font-semibold text-slate-800">{title}</h3>
        <Check label="Activ" checked={form[`${prefix}_enabled`]} onChange={(v) => set({ [`${prefix}_enabled`]: v })} />
        <label className="block text-sm">
          <span className="text-slate-600">{pixelLabel}</span>
          <input className={input} value={form[`${prefix}_pixel_id`]} onChange={(e) => set({ [`${prefix}_pixel_id`]: e.target.value })} />
        </label>
        <label className="block text-sm">
          <span className="text-slate-600">{testLabel}</span>
          <input className={input} value={form[`${prefix}_test_event_code`]} onChange={(e) => set({ [`${prefix}_test_event_code`]: e.target.value })} />
        </label>
        <label className="block text-sm">
          <span className="text-slate-600">{`${tokenLabel}${tokenSet ? " — salvat" : ""}`}</span>
          <input type="password" autoComplete="off" className={input} value={token === "__clear__" ? "" : token} disabled={token === "__clear__"} onChange={(e) => set({ [`${prefix}_capi_token`]: e.target.value })} />
        </label>
        {tokenSet && token !== "__clear__" ? (
          <button type="button" className="text-sm text-red-600 hover:underline" onClick={() => set({ [`${prefix}_capi_token`]: "__clear__" })}>
            Șterge
          </button>
        ) : null}
        {token === "__clear__" ? <p className="text-xs text-red-700">Token-ul va fi șters la salvare.</p> : null}
      </section>
    );
  };

  return (
    <form
      className="space-y-4 pt-4"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <p className="text-sm text-slate-600">
        Pixelul din browser și conversiile trimise de server, deduplicate per comandă. Pixelii pornesc în magazin doar după acordul vizitatorului pentru cookie-uri. Token-urile de server sunt
        secrete, se păstrează criptat și nu mai sunt afișate.
      </p>
      {platform("fb", "Meta (Facebook / Instagram)", "Pixel ID (public)", "Cod Test Events (opțional)", "Token Conversions API (secret)", config.data.fb_token_set)}
      {platform("tiktok", "TikTok", "Pixel ID / Code (public)", "Cod Test Event (opțional)", "Token Events API (secret)", config.data.tiktok_token_set)}
      <section className="space-y-2 rounded-lg border border-slate-200 bg-white p-4" aria-label="Memento începe mâine">
        <h3 className="text-sm font-semibold text-slate-800">Memento „începe mâine” (email + SMS)</h3>
        <Check label="Activ" checked={form.start_reminder_enabled} onChange={(v) => set({ start_reminder_enabled: v })} />
        <Check label="Trimite email" checked={form.start_reminder_email} disabled={!form.start_reminder_enabled} onChange={(v) => set({ start_reminder_email: v })} />
        <Check label="Trimite SMS" checked={form.start_reminder_sms} disabled={!form.start_reminder_enabled} onChange={(v) => set({ start_reminder_sms: v })} />
        <p className="text-xs text-slate-500">
          Se trimite cu o zi înainte de data de început aleasă, comenzilor încă neplătite, cu linkul pentru finalizarea plății. SMS-ul pleacă oricând se cunoaște un număr de telefon, chiar fără
          confirmarea SMS plătită; fiecare comandă îl poate opri.
        </p>
      </section>
      <section className="space-y-2 rounded-lg border border-slate-200 bg-white p-4" aria-label="Memento expiră curând">
        <h3 className="text-sm font-semibold text-slate-800">Memento „expiră curând”</h3>
        <Check label="Trimite și SMS" checked={form.preexpiry_sms_enabled} onChange={(v) => set({ preexpiry_sms_enabled: v })} />
        <p className="text-xs text-slate-500">În ultima zi de valabilitate cumpărătorul primește un memento de reînnoire pe email, mereu, și prin SMS când opțiunea e pornită și se cunoaște un telefon.</p>
      </section>
      <button type="submit" disabled={saving} className="rounded-md bg-indigo-600 px-4 py-2 text-sm text-white hover:bg-indigo-700 disabled:opacity-50">
        Salvează
      </button>
    </form>
  );
}
