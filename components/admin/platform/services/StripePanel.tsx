"use client";

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { numberOr, stripeKeySource, typedSecret } from "@/lib/admin/platform-services";
import { platformStripeApi, type PlatformStripeStatus } from "@/lib/api/platform-services";
import { AdminGate, Check, Field, SecretInput, Tile, cardClass, inputClass, primaryButton, secondaryButton, useServiceCall, useStatusForm } from "../shared";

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
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey: KEY, queryFn: () => platformStripeApi.get() });
  const [form, set] = useStatusForm(status, toForm);
  const { saving, runSave } = useSaveAction();
  const { busy: testing, call } = useServiceCall(KEY);
  const s = status.data;

  // The form starts from the stored values; nothing typed is lost to the first answer.
  if (status.isPending) return <p className="py-6 text-center text-sm text-slate-500">Se încarcă…</p>;

  const save = () =>
    runSave(async () => {
      const answer = await platformStripeApi.save({
        publishable_key: form.publishable_key.trim(),
        is_active: form.is_active,
        application_fee_percent: numberOr(form.application_fee_percent, 0),
        secret_key: typedSecret(form.secret_key),
      });
      set({ secret_key: "" });
      toast.success(answer?.message || "Configurare salvată.");
      await queryClient.invalidateQueries({ queryKey: KEY });
    }, "Salvare eșuată.");


  return (
    <form
      noValidate
      className={cardClass}
      aria-label="Stripe platformă"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <h2 className="text-base font-semibold text-slate-900">Stripe platformă</h2>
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
      <div className="flex flex-wrap gap-2">
        <button type="submit" className={primaryButton} disabled={saving}>
          Salvează și conectează
        </button>
        {s?.configured ? (
          <button type="button" className={secondaryButton} disabled={testing} onClick={() => void call(() => platformStripeApi.test(), "Test eșuat.")}>
            Reconectează webhook
          </button>
        ) : null}
      </div>
    </form>
  );
}
