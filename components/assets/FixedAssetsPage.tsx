"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { AccountingShell, EmptyRow, Field, IntInput, YearInput, cell, inputClass, numCell, primaryButton, secondaryButton } from "@/components/accounting/common";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { depreciationMethodLabels, fixedAssetStatusLabels, fixedAssetsApi, type DepreciationMethod } from "@/lib/api/fixed-assets";
import { formatAmount2, periodText } from "@/lib/accounting/format";
import { assetBody, canAddAsset, emptyAssetForm, type AssetForm } from "@/lib/assets/asset-form";
import { useAuthStore } from "@/lib/auth/store";
import { localIsoDate } from "@/lib/sales/due-dates";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useSaveAction } from "@/components/ui/use-save-action";

/** The fixed-asset register, the month's depreciation run and the new-asset form. */
export function FixedAssetsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const { saving: running, runSave: runRunning } = useSaveAction();
  const [form, setForm] = useState<AssetForm | null>(null);
  const { saving, runSave: runSaving } = useSaveAction();
  const assets = useQuery({
    queryKey: ["fixed-assets", companyId],
    queryFn: () => fixedAssetsApi.list({ limit: 200 }),
    staleTime: 30_000,
    enabled: companyId !== null,
  });

  if (companyId === null) {
    return (
      <AccountingShell title="Mijloace fixe">
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const refetch = () => queryClient.invalidateQueries({ queryKey: ["fixed-assets"] });
  const run = async () => {
    await runRunning(async (done) => {
      const r = await fixedAssetsApi.runDepreciation(year, month);
      done(`Amortizare ${periodText(r.year, r.month)}: ${r.assets_depreciated} active, total ${r.total_amount} RON.`);
      await refetch();
    }, "Eșec amortizare.");
  };
  const save = async () => {
    if (!form || !canAddAsset(form)) return;
    await runSaving(async (done) => {
      await fixedAssetsApi.create(assetBody(form));
      done("Mijloc fix adăugat.");
      setForm(null);
      await refetch();
    }, "Eșec.");
  };
  const set = <K extends keyof AssetForm>(key: K, value: AssetForm[K]) => setForm((f) => (f ? { ...f, [key]: value } : f));
  const rows = assets.data?.items ?? [];

  return (
    <AccountingShell title="Mijloace fixe">
      <div className="flex flex-wrap items-end justify-between gap-3">
        <div className="flex flex-wrap items-end gap-3">
          <span className="pb-2 text-sm font-medium text-slate-700">Rulează amortizarea lunii:</span>
          <Field label="An">
            <YearInput value={year} onChange={setYear} />
          </Field>
          <Field label="Lună">
            <IntInput value={month} onChange={setMonth} min={1} max={12} label="Luna" className="w-20" />
          </Field>
          <button type="button" className={secondaryButton} disabled={running} onClick={() => void run()}>
            {running ? "Se rulează..." : "Amortizează luna"}
          </button>
        </div>
        {form ? null : (
          <button type="button" className={primaryButton} onClick={() => setForm(emptyAssetForm(localIsoDate()))}>
            <Plus className="h-4 w-4" aria-hidden /> Mijloc fix nou
          </button>
        )}
      </div>

      {form ? (
        <form
          aria-label="Mijloc fix nou"
          className="space-y-3 rounded-xl border border-slate-200 bg-white p-4"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <h2 className="text-base font-semibold text-slate-900">Mijloc fix nou</h2>
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
            <Field label="Nr. inventar *">
              <input value={form.inventory_number} placeholder="MF-0001" onChange={(e) => set("inventory_number", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Denumire *">
              <input value={form.name} onChange={(e) => set("name", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Data achiziție *">
              <input type="date" value={form.acquisition_date} onChange={(e) => set("acquisition_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Dată punere în funcțiune">
              <input type="date" value={form.commissioning_date} onChange={(e) => set("commissioning_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Valoare achiziție (RON) *">
              <input type="number" step="0.01" value={form.acquisition_value} onChange={(e) => set("acquisition_value", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Durată (luni)">
              <input type="number" value={form.useful_life_months} onChange={(e) => set("useful_life_months", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Metodă">
              <select value={form.method} onChange={(e) => set("method", e.target.value as DepreciationMethod)} className={inputClass}>
                {Object.entries(depreciationMethodLabels).map(([value, label]) => (
                  <option key={value} value={value}>
                    {label}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="Valoare reziduală">
              <input type="number" step="0.01" value={form.residual_value} onChange={(e) => set("residual_value", e.target.value)} className={inputClass} />
            </Field>
          </div>
          <div className="flex gap-2">
            <button type="submit" className={primaryButton} disabled={saving || !canAddAsset(form)}>
              {saving ? "Se salvează..." : "Adaugă"}
            </button>
            <button type="button" className={secondaryButton} onClick={() => setForm(null)}>
              Renunță
            </button>
          </div>
        </form>
      ) : null}

      {failedRead(assets) ? (
        <ReadFailure error={assets.error} onRetry={() => assets.refetch()} />
      ) : assets.isLoading ? (
        <LoadingSpinner />
      ) : (
        <ListTable headers={["Nr. inv.", "Denumire", "Valoare", "Amortizat", "Rămas", "Rată/lună", "Status"]}>
          {rows.length === 0 ? (
            <EmptyRow colSpan={7} text="Niciun mijloc fix înregistrat." />
          ) : (
            rows.map((a) => (
              <tr key={a.id} data-testid="asset-row">
                <td className={`${cell} font-mono`}>{a.inventory_number}</td>
                <td className={cell}>{a.name}</td>
                <td className={numCell}>{formatAmount2(a.acquisition_value)}</td>
                <td className={numCell}>{formatAmount2(a.accumulated_depreciation)}</td>
                <td className={numCell}>{formatAmount2(a.remaining_value)}</td>
                <td className={numCell}>{formatAmount2(a.monthly_amount)}</td>
                <td className={cell}>{ownEntry(fixedAssetStatusLabels, a.status) ?? a.status}</td>
              </tr>
            ))
          )}
        </ListTable>
      )}
    </AccountingShell>
  );
}
