"use client";

import { useState, type ReactNode } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { vignetteAdminApi, type VignetteCountryConfig, type VignetteCountrySettings } from "@/lib/api/vignette-admin";
import { appendDuration, filledMatrix, matrixCell, pricedPerCategory, withMatrixCell } from "@/lib/admin/vignette-desk";

const input = "w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm";

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="block text-sm">
      <span className="mb-1 block text-slate-600">{label}</span>
      {children}
    </label>
  );
}

function Check({ label, checked, onChange }: { label: string; checked: boolean; onChange: (v: boolean) => void }) {
  return (
    <label className="flex items-start gap-2 text-sm">
      <input type="checkbox" className="mt-0.5" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

export function VignettePricesTab() {
  const queryClient = useQueryClient();
  const [selected, setSelected] = useState("BG");
  const [draft, setDraft] = useState<VignetteCountrySettings | null>(null);
  const { saving, runSave } = useSaveAction();

  const countries = useQuery({ queryKey: ["admin-vignette-countries"], queryFn: () => vignetteAdminApi.listCountries() });
  const config = useQuery({ queryKey: ["admin-vignette-config", selected], queryFn: () => vignetteAdminApi.getConfig(selected) });

  // The working copy belongs to one product; another product shows its stored settings.
  const working = draft && draft.country_code === selected ? draft : null;
  const shown: VignetteCountrySettings | undefined = working ?? config.data;
  const edit = (change: Partial<VignetteCountrySettings>) => {
    const base = working ?? config.data;
    if (base) setDraft({ ...base, ...change });
  };

  const save = () =>
    runSave(async (done) => {
      if (!working) return;
      const body = pricedPerCategory(working) ? { ...working, price_matrix: filledMatrix(working) } : working;
      const saved = await vignetteAdminApi.saveConfig(body);
      queryClient.setQueryData<VignetteCountryConfig>(["admin-vignette-config", saved.country_code], saved);
      setDraft(null);
      await queryClient.invalidateQueries({ queryKey: ["admin-vignette-countries"] });
      done("Setări salvate.");
    }, "Eroare la salvare.");

  // One section for the tab: a failed read shows within what the tab opened, beside its products.
  return (
    <section className="space-y-4 pt-4" aria-label="Setări prețuri">
      {gateReads([countries], { loading: null })}
      <div className="flex flex-wrap gap-2" role="group" aria-label="Produs">
        {(countries.data ?? []).map((c) => (
          <button
            key={c.country_code}
            type="button"
            aria-pressed={selected === c.country_code}
            onClick={() => {
              setSelected(c.country_code);
              setDraft(null);
            }}
            className={`rounded-md px-3 py-1.5 text-sm ${selected === c.country_code ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
          >
            {`${c.flag} ${c.country_name}${c.is_active ? "" : " (inactiv)"}`}
          </button>
        ))}
      </div>

      {!shown ? (
        gateReads([config], { loading: <p className="py-6 text-center text-sm text-slate-500">Se încarcă...</p> })
      ) : (
        <form
          className="space-y-4 rounded-lg border border-slate-200 bg-white p-4"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          {config.data && !config.data.has_provider_mapping ? (
            <div className="rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
              <strong>Emitere manuală.</strong> Comenzile plătite intră în coada „De emis” și le emiți tu, cu cod și PDF. Emiterea automată pentru acest produs se pornește din
              serviciu cu comanda <code>sync_vignette_catalog {shown.country_code.toLowerCase()}</code>.
            </div>
          ) : null}
          <Check label={`Storefront public activ pentru ${shown.country_name} (vânzarea de viniete pornită)`} checked={shown.is_active} onChange={(v) => edit({ is_active: v })} />
          <Check label="Cere numărul de șasiu (VIN) la cumpărare — necesar pentru rovinieta României" checked={shown.requires_vin} onChange={(v) => edit({ requires_vin: v })} />
          <div className="grid gap-3 sm:grid-cols-3">
            <Field label="Monedă">
              <input className={input} value={shown.currency} onChange={(e) => edit({ currency: e.target.value.toUpperCase() })} />
            </Field>
            <Field label="Comision — mod">
              <select className={input} value={shown.service_fee_mode} onChange={(e) => edit({ service_fee_mode: e.target.value as "percent" | "fixed" })}>
                <option value="percent">Procent (%)</option>
                <option value="fixed">Sumă fixă</option>
              </select>
            </Field>
            <Field label={shown.service_fee_mode === "percent" ? "Comision (%)" : "Comision (sumă)"}>
              <input className={input} inputMode="decimal" value={shown.service_fee_value} onChange={(e) => edit({ service_fee_value: e.target.value })} />
            </Field>
          </div>
          <Check label="Taxa de procesare Stripe o suportă clientul (linie separată)" checked={shown.pass_stripe_fee} onChange={(v) => edit({ pass_stripe_fee: v })} />
          {shown.pass_stripe_fee ? (
            <div className="grid gap-3 sm:grid-cols-2">
              <Field label="Stripe — procent (%)">
                <input className={input} inputMode="decimal" value={shown.stripe_fee_percent} onChange={(e) => edit({ stripe_fee_percent: e.target.value })} />
              </Field>
              <Field label="Stripe — sumă fixă">
                <input className={input} inputMode="decimal" value={shown.stripe_fee_fixed} onChange={(e) => edit({ stripe_fee_fixed: e.target.value })} />
              </Field>
            </div>
          ) : null}
          <Check label="Oferă confirmarea prin SMS ca opțiune plătită la cumpărare" checked={shown.sms_confirmation_enabled} onChange={(v) => edit({ sms_confirmation_enabled: v })} />
          {shown.sms_confirmation_enabled ? (
            <div className="max-w-xs space-y-1">
              <Field label={`Preț SMS (${shown.currency})`}>
                <input className={input} inputMode="decimal" value={shown.sms_confirmation_fee} onChange={(e) => edit({ sms_confirmation_fee: e.target.value })} />
              </Field>
              <p className="text-xs text-slate-500">Taxa se adaugă la total doar dacă clientul bifează confirmarea prin SMS.</p>
            </div>
          ) : null}

          <fieldset className="space-y-2">
            <legend className="text-sm font-semibold text-slate-800">Durate</legend>
            {shown.durations.map((d, i) => {
              const change = (fields: Partial<typeof d>) => edit({ durations: shown.durations.map((x, j) => (j === i ? { ...x, ...fields } : x)) });
              return (
                <div key={`${d.code}-${i}`} className="flex flex-wrap items-end gap-2" data-testid="duration-row">
                  <Field label="Etichetă (ex: 60 zile)">
                    <input className={input} value={d.label} onChange={(e) => change({ label: e.target.value })} />
                  </Field>
                  <Field label="zile">
                    <input className={`${input} w-20`} inputMode="numeric" value={String(d.days)} onChange={(e) => change({ days: Number.parseInt(e.target.value, 10) || 0 })} />
                  </Field>
                  {!pricedPerCategory(shown) ? (
                    <Field label={`Preț (${shown.currency})`}>
                      <input className={`${input} w-28`} inputMode="decimal" value={d.base_price} onChange={(e) => change({ base_price: e.target.value })} />
                    </Field>
                  ) : null}
                  <button type="button" aria-label="Șterge durata" title="Șterge durata" className="mb-1 rounded px-2 py-1 text-slate-500 hover:bg-slate-100" onClick={() => edit({ durations: shown.durations.filter((_, j) => j !== i) })}>
                    ✕
                  </button>
                </div>
              );
            })}
            <button type="button" className="text-sm text-indigo-600 hover:underline" onClick={() => edit({ durations: appendDuration(shown.durations) })}>
              + Adaugă durată
            </button>
          </fieldset>

          {pricedPerCategory(shown) ? (
            <fieldset className="space-y-2">
              <legend className="text-sm font-semibold text-slate-800">Prețuri nominale per categorie</legend>
              <div className="overflow-x-auto">
                <table className="text-sm">
                  <thead>
                    <tr>
                      <th />
                      {shown.durations.map((d) => (
                        <th key={d.code} className="px-2 py-1 text-left font-medium text-slate-600">
                          {d.label || d.code}
                        </th>
                      ))}
                    </tr>
                  </thead>
                  <tbody>
                    {shown.vehicle_categories.map((c) => (
                      <tr key={c.code}>
                        <th className="whitespace-nowrap px-2 py-1 text-left font-medium text-slate-700">{c.label}</th>
                        {shown.durations.map((d) => (
                          <td key={d.code} className="px-1 py-1">
                            <input
                              aria-label={`Preț ${c.label} ${d.label || d.code}`}
                              className={`${input} w-24`}
                              inputMode="decimal"
                              value={matrixCell(shown.price_matrix, c.code, d.code)}
                              onChange={(e) => edit({ price_matrix: withMatrixCell(shown.price_matrix, c.code, d.code, e.target.value) })}
                            />
                          </td>
                        ))}
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
              <p className="text-xs text-slate-500">Prețul public = valoarea de aici (per categorie × durată) plus comisionul de mai sus.</p>
              <p className="text-xs text-slate-500">{`Prețuri în ${shown.currency}, per categorie × durată.`}</p>
            </fieldset>
          ) : null}

          <button type="submit" disabled={!working || saving} className="rounded-md bg-indigo-600 px-4 py-2 text-sm text-white hover:bg-indigo-700 disabled:opacity-50">
            Salvează setările
          </button>
        </form>
      )}
    </section>
  );
}
