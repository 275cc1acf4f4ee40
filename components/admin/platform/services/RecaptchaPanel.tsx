"use client";

import { numberOr, recaptchaState, typedSecret } from "@/lib/admin/platform-services";
import { platformRecaptchaApi, type RecaptchaStatus } from "@/lib/api/platform-services";
import { gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, Field, PanelForm, SecretInput, inputClass, primaryButton, useSettingsPanel } from "../shared";

const KEY = ["admin-recaptcha"];

const toForm = (s: RecaptchaStatus | undefined) => ({
  site_key: s?.site_key ?? "",
  secret: "",
  min_score: String(s?.min_score ?? 0.5),
  post_fail_min_score: String(s?.post_fail_min_score ?? 0.7),
  use_enterprise: s?.use_enterprise ?? false,
  project_id: s?.project_id ?? "",
  api_key: "",
  enabled: s?.enabled ?? false,
});

export function PlatformRecaptchaPanel() {
  return (
    <AdminGate>
      <Recaptcha />
    </AdminGate>
  );
}

function Recaptcha() {
  const { status, form, set, saving, save: savePanel, busy, call } = useSettingsPanel(KEY, () => platformRecaptchaApi.get(), toForm);

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  const save = () =>
    savePanel(
      () =>
        platformRecaptchaApi.save({
          site_key: form.site_key.trim(),
          enabled: form.enabled,
          min_score: numberOr(form.min_score, 0.5),
          use_enterprise: form.use_enterprise,
          project_id: form.project_id.trim(),
          post_fail_min_score: numberOr(form.post_fail_min_score, 0.7),
          secret: typedSecret(form.secret),
          api_key: typedSecret(form.api_key),
        }),
      { secret: "", api_key: "" },
      "Configurare reCAPTCHA salvată.",
    );

  return (
    <PanelForm title="reCAPTCHA (anti-bot)" onSave={() => void save()}>
      <p className="text-sm text-slate-600">
        Protejează autentificarea și înregistrarea: varianta clasică pe scor (cheie și secret) sau Enterprise, cu provocări pe bază de politici.
      </p>
      <p className="text-sm text-slate-700">{`Stare: ${recaptchaState(status.data)}`}</p>
      <Field label="Site key (public)">
        <input className={inputClass} value={form.site_key} onChange={(e) => set({ site_key: e.target.value })} />
      </Field>
      <SecretInput label="Secret key" value={form.secret} stored={status.data?.secret_set ?? false} onChange={(v) => set({ secret: v })} />
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Scor minim (0–1)" note="Sub el → blocat. Recomandat: 0.5">
          <input type="number" step={0.1} min={0} max={1} className={inputClass} value={form.min_score} onChange={(e) => set({ min_score: e.target.value })} />
        </Field>
        <Field label="Prag după eșecuri" note="După 4 login-uri greșite. Ex: 0.7">
          <input type="number" step={0.1} min={0} max={1} className={inputClass} value={form.post_fail_min_score} onChange={(e) => set({ post_fail_min_score: e.target.value })} />
        </Field>
      </div>
      <Check label="Folosește reCAPTCHA Enterprise (createAssessment)" checked={form.use_enterprise} onChange={(v) => set({ use_enterprise: v })} />
      {form.use_enterprise ? (
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Project ID">
            <input className={inputClass} placeholder="lom-erp" value={form.project_id} onChange={(e) => set({ project_id: e.target.value })} />
          </Field>
          <SecretInput label="API key (secret)" value={form.api_key} stored={status.data?.api_key_set ?? false} onChange={(v) => set({ api_key: v })} />
        </div>
      ) : null}
      <Check label="Activează reCAPTCHA la login și înregistrare" checked={form.enabled} onChange={(v) => set({ enabled: v })} />
      <button type="submit" className={primaryButton} disabled={saving}>
        Salvează
      </button>
    </PanelForm>
  );
}
