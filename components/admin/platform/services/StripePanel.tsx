"use client";

import { numberOr, stripeKeySource, typedSecret } from "@/lib/admin/platform-services";
import { platformStripeApi, type PlatformStripeStatus } from "@/lib/api/platform-services";
import { gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, Field, PanelForm, SaveRow, SecretInput, Tile, inputClass, secondaryButton, useSettingsPanel } from "../shared";

const KEY = ["admin-platform-stripe"];

const toForm = (s: PlatformStripeStatus | undefined) => ({
  secret_key: "",
  publishable_key: s?.publishable_key ?? "",
  application_fee_percent: String(s?.application_fee_percent ?? 0),
  is_active: s?.is_active ?? false,
});

export function PlatformStripePanel() {
  return (
    <AdminGate>
      <Stripe />
    </AdminGate>
  );
}

function Stripe() {
  const { status, form, set, saving, save: savePanel, busy, call } = useSettingsPanel(KEY, () => platformStripeApi.get(), toForm);
  const s = status.data;

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  const save = () =>
    savePanel(
      () =>
        platformStripeApi.save({
          publishable_key: form.publishable_key.trim(),
          is_active: form.is_active,
          application_fee_percent: numberOr(form.application_fee_percent, 0),
          secret_key: typedSecret(form.secret_key),
        }),
      { secret_key: "" },
      (answer) => answer?.message || "Configurare salvată.",
    );

  return (
    <PanelForm title="Stripe platformă" onSave={() => void save()}>
      <p className="text-sm text-slate-600">Contul de plăți cu cardul al platformei, folosit pentru plățile cu cardul ale tenanților prin conturi conectate.</p>
      <div className="grid gap-3 sm:grid-cols-3">
        <Tile label="Stare" value={s?.configured ? "Conectat" : "Neconectat"} tone={s?.configured ? "good" : "bad"} />
        <Tile label="Sursă cheie" value={stripeKeySource(s)} />
        <Tile label="Webhook (auto)" value={s?.webhook_set ? "Configurat" : "—"} />
      </div>
      {s?.using_env_fallback && !(s.is_active && s.secret_set) ? (
        <p className="rounded-md bg-amber-50 p-2 text-sm text-amber-800">
          Se folosesc cheile din variabilele de mediu. Salvează cheile aici și bifează „activ” ca să le gestionezi din panou.
        </p>
      ) : null}
      <SecretInput label="Secret key" value={form.secret_key} stored={s?.secret_set ?? false} onChange={(v) => set({ secret_key: v })} />
      <Field label="Publishable key" note="Publică — apare în formularul de card.">
        <input className={inputClass} value={form.publishable_key} onChange={(e) => set({ publishable_key: e.target.value })} />
      </Field>
      <Field label="Comision platformă (%) — implicit" note="Partea păstrată de platformă din fiecare plată cu cardul a unui tenant; un tenant o poate suprascrie.">
        <input type="number" step={0.1} min={0} max={100} className={inputClass} value={form.application_fee_percent} onChange={(e) => set({ application_fee_percent: e.target.value })} />
      </Field>
      <Check label="Folosește cheile de aici (înaintea variabilelor de mediu)" checked={form.is_active} onChange={(v) => set({ is_active: v })} />
      <p className="text-xs text-slate-500">
        {`Webhook: ${s?.webhook_url ?? "—"} · `}
        {s?.webhook_set ? "Deja configurat ✓" : "Încă neconfigurat."}
      </p>
      <SaveRow saving={saving} label="Salvează și conectează">
        {s?.configured ? (
          <button type="button" className={secondaryButton} disabled={busy} onClick={() => void call(() => platformStripeApi.test(), "Test eșuat.")}>
            Reconectează webhook
          </button>
        ) : null}
      </SaveRow>
    </PanelForm>
  );
}
