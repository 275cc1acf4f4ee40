"use client";


import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useSaveAction } from "@/components/ui/use-save-action";
import { integerOr, microCentsText, microsText, priceToMicros, typedSecret, withMarkupText } from "@/lib/admin/platform-services";
import { platformAiApi, type AiCatalogEntry, type PlatformAiStatus } from "@/lib/api/platform-services";
import { LaterReadFailure, gateReads } from "@/components/ui/read-gate";
import { AdminGate, Check, Field, PanelForm, SecretInput, Tile, cardClass, inputClass, primaryButton, secondaryButton, useServiceCall, useSettingsPanel } from "../shared";
import { useReadForm } from "@/lib/ui/use-read-form";

const KEY = ["admin-platform-ai"];
const CATALOG_KEY = ["admin-platform-ai-catalog"];

const toForm = (s: PlatformAiStatus | undefined) => ({
  anthropic_api_key: "",
  openai_api_key: "",
  markup_percent: String(s?.markup_percent ?? 50),
  default_model_id: s?.default_model_id ?? "",
  currency: s?.currency || "EUR",
  is_active: s?.is_active ?? false,
});

export function PlatformAiPanel() {
  return (
    <AdminGate>
      <Ai />
    </AdminGate>
  );
}

function KeyBadge({ set }: { set: boolean }) {
  return <span className={`ml-1 rounded px-1.5 py-0.5 text-xs ${set ? "bg-emerald-100 text-emerald-800" : "bg-slate-100 text-slate-600"}`}>{set ? "setată" : "nesetată"}</span>;
}

function Ai() {
  const { status, form, set, saving, save: savePanel } = useSettingsPanel(KEY, () => platformAiApi.get(), toForm);
  const catalog = useQuery({ queryKey: CATALOG_KEY, queryFn: () => platformAiApi.catalog() });
  const { busy: syncing, call } = useServiceCall(CATALOG_KEY);
  const s = status.data;
  const markup = Math.max(0, integerOr(form.markup_percent, 0));
  const models = catalog.data ?? [];

  // The form starts from the stored values, and never from defaults when the read failed.
  const unread = gateReads([status]);
  if (unread) return unread;

  // The model picker lists the catalogue: without it the stored model cannot be shown, so nothing is saved from it.
  const modelsUnread = catalog.data === undefined;
  const save = () => {
    if (modelsUnread) return;
    return savePanel(
      () =>
        platformAiApi.save({
          markup_percent: markup,
          default_model_id: form.default_model_id,
          currency: form.currency.trim().toUpperCase() || "EUR",
          is_active: form.is_active,
          anthropic_api_key: typedSecret(form.anthropic_api_key),
          openai_api_key: typedSecret(form.openai_api_key),
        }),
      { anthropic_api_key: "", openai_api_key: "" },
      "Configurare salvată.",
    );
  };

  return (
    <div className="space-y-4">
      <PanelForm title="AI platformă" onSave={() => void save()}>
        <p className="text-sm text-slate-600">Cheile Anthropic și OpenAI, adaosul de revânzare și catalogul de prețuri; tenanții plătesc costul real plus adaosul, pay-as-you-go.</p>
        <div className="grid gap-3 sm:grid-cols-3">
          <Tile label="Stare" value={s?.configured ? "Activ" : "Inactiv"} tone={s?.configured ? "good" : "bad"} />
          <Tile label="Apeluri AI" value={s?.total_calls ?? 0} />
          <Tile label="Sold nefacturat" value={`${microCentsText(s?.total_unbilled_micros ?? 0)} ${s?.currency ?? "EUR"}`} />
        </div>
        <SecretInput
          label={
            (
              <>
                Cheie Anthropic (Claude)
                <KeyBadge set={s?.anthropic_key_set ?? false} />
              </>
            )
          }
          value={form.anthropic_api_key}
          stored={s?.anthropic_key_set ?? false}
          onChange={(v) => set({ anthropic_api_key: v })}
        />
        <SecretInput
          label={
            (
              <>
                Cheie OpenAI
                <KeyBadge set={s?.openai_key_set ?? false} />
              </>
            )
          }
          value={form.openai_api_key}
          stored={s?.openai_key_set ?? false}
          onChange={(v) => set({ openai_api_key: v })}
        />
        <div className="grid gap-3 sm:grid-cols-3">
          <Field label="Adaos (%)">
            <input type="number" min={0} step={1} className={inputClass} value={form.markup_percent} onChange={(e) => set({ markup_percent: e.target.value })} />
          </Field>
          <Field label="Model standard">
            <select className={inputClass} value={form.default_model_id} onChange={(e) => set({ default_model_id: e.target.value })}>
              <option value="">—</option>
              {models
                .filter((m) => m.is_active)
                .map((m) => (
                  <option key={m.model_id} value={m.model_id}>
                    {m.label}
                  </option>
                ))}
            </select>
          </Field>
          <Field label="Monedă">
            <input className={inputClass} maxLength={3} value={form.currency} onChange={(e) => set({ currency: e.target.value.toUpperCase() })} />
          </Field>
        </div>
        <LaterReadFailure read={catalog} fallback="Nu am putut încărca modelele pentru „Model standard”." className="" />
        <Check label="Funcția AI este activă pe platformă" checked={form.is_active} onChange={(v) => set({ is_active: v })} />
        <button type="submit" className={primaryButton} disabled={saving || modelsUnread}>
          Salvează
        </button>
      </PanelForm>
      <section className={cardClass} aria-label="Catalog modele">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <h3 className="text-sm font-semibold text-slate-800">Catalog modele (preț real / 1M tokeni)</h3>
          <button type="button" className={secondaryButton} title="Reîncarcă prețurile din referința curentă" disabled={syncing} onClick={() => void call(() => platformAiApi.syncCatalog(), "Sincronizare eșuată.", "Catalog sincronizat.")}>
            Sincronizează prețuri
          </button>
        </div>
        {gateReads([catalog], { loading: null })}
        {catalog.isSuccess && models.length === 0 ? <p className="text-sm text-slate-500">Niciun model în catalog. Apasă „Sincronizează prețuri”.</p> : null}
        <ul className="divide-y divide-slate-100">
          {models.map((m) => (
            <ModelRow key={m.model_id} model={m} markup={markup} currency={form.currency || "EUR"} />
          ))}
        </ul>
      </section>
    </div>
  );
}

function ModelRow({ model, markup, currency }: { model: AiCatalogEntry; markup: number; currency: string }) {
  const queryClient = useQueryClient();
  const [input, setInput] = useReadForm(model, () => microsText(model.input_price_micros_per_mtok));
  const [output, setOutput] = useReadForm(model, () => microsText(model.output_price_micros_per_mtok));
  const [active, setActive] = useReadForm(model, () => model.is_active);
  const { saving, runSave } = useSaveAction();
  const inputMicros = priceToMicros(input);
  const outputMicros = priceToMicros(output);

  const save = () =>
    runSave(async (done) => {
      await platformAiApi.saveModel({ model_id: model.model_id, input_price_micros_per_mtok: inputMicros, output_price_micros_per_mtok: outputMicros, is_active: active });
      done(`${model.label} salvat.`);
      await queryClient.invalidateQueries({ queryKey: CATALOG_KEY });
    }, "Salvare eșuată.");

  const price = (label: string, value: string, micros: number, onChange: (v: string) => void) => (
    <Field label={`${label} / 1M`} note={`${withMarkupText(micros, markup)} ${currency} cu adaos`}>
      <input type="number" step={0.01} min={0} className={inputClass} value={value} onChange={(e) => onChange(e.target.value)} />
    </Field>
  );

  return (
    <li className="grid items-end gap-3 py-3 sm:grid-cols-[1.5fr_1fr_1fr_auto_auto]" aria-label={model.label}>
      <div>
        <div className="text-sm font-medium text-slate-900">{model.label}</div>
        <div className="text-xs text-slate-500">{`${model.provider} · ${model.tier === "pro" ? "Pro" : "Standard"}`}</div>
      </div>
      {price("Input", input, inputMicros, setInput)}
      {price("Output", output, outputMicros, setOutput)}
      <Check label="Activ" checked={active} onChange={setActive} />
      <button type="button" className={secondaryButton} disabled={saving} onClick={() => void save()}>
        Salvează
      </button>
    </li>
  );
}
