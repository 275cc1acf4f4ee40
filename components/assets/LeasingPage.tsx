"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { AccountingShell, Box, cell, inputClass, numCell, primaryButton } from "@/components/accounting/common";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { fixedAssetsApi } from "@/lib/api/fixed-assets";
import { canSaveLeasing, emptyLeasingForm, leasingBody, type LeasingForm } from "@/lib/assets/asset-form";
import { useAuthStore } from "@/lib/auth/store";
import { localIsoDate } from "@/lib/sales/due-dates";
import { LaterReadFailure, ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

const NUMBER_FIELDS: ReadonlyArray<readonly [keyof LeasingForm, string]> = [
  ["financed_value", "Valoare finanțată"],
  ["advance", "Avans"],
  ["residual_value", "Valoare reziduală"],
  ["annual_interest_pct", "Dobândă % / an"],
  ["months", "Luni"],
];

/** Leasing contracts and their annuity schedules. */
export function LeasingPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [form, setForm] = useState<LeasingForm | null>(null);
  const { saving, runSave: runSaving } = useSaveAction();
  const [selected, setSelected] = useState<number | null>(null);
  const contracts = useQuery({ queryKey: ["leasing", companyId], queryFn: () => fixedAssetsApi.leasingList(), enabled: companyId !== null });
  const schedule = useQuery({
    queryKey: ["leasing-schedule", selected],
    queryFn: () => fixedAssetsApi.leasingSchedule(selected!),
    enabled: companyId !== null && selected !== null,
  });

  if (companyId === null) {
    return (
      <AccountingShell title="Contracte de leasing">
        <p className="text-sm text-slate-600">Selectați o firmă.</p>
      </AccountingShell>
    );
  }

  const save = async () => {
    if (!form || !canSaveLeasing(form)) return;
    await runSaving(async (done) => {
      await fixedAssetsApi.leasingCreate(leasingBody(form));
      done("Contract + grafic create.");
      setForm(null);
      await queryClient.invalidateQueries({ queryKey: ["leasing"] });
    }, "Eroare.");
  };
  const set = (key: keyof LeasingForm, value: string) => setForm((f) => (f ? { ...f, [key]: value } : f));
  const rows = contracts.data ?? [];
  const installments = [...(schedule.data?.installments ?? [])].sort((a, b) => a.seq - b.seq);

  return (
    <AccountingShell title="Contracte de leasing">
      <button type="button" className={primaryButton} onClick={() => setForm((f) => (f ? null : emptyLeasingForm(localIsoDate())))}>
        <Plus className="h-4 w-4" aria-hidden /> Contract nou
      </button>
      {form ? (
        <form
          aria-label="Contract de leasing nou"
          className="grid grid-cols-2 gap-3 rounded-xl border border-slate-200 bg-white p-4 lg:grid-cols-4"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <input aria-label="Nr. contract" placeholder="Nr. contract" value={form.contract_number} onChange={(e) => set("contract_number", e.target.value)} className={inputClass} />
          <input aria-label="Societate leasing" placeholder="Societate leasing" value={form.lessor} onChange={(e) => set("lessor", e.target.value)} className={inputClass} />
          <input type="date" aria-label="Data începerii" value={form.start_date} onChange={(e) => set("start_date", e.target.value)} className={inputClass} />
          {NUMBER_FIELDS.map(([key, label]) => (
            <input
              key={key}
              type="number"
              step="0.01"
              aria-label={label}
              placeholder={label}
              value={form[key]}
              onChange={(e) => set(key, e.target.value)}
              className={inputClass}
            />
          ))}
          <div className="col-span-2 lg:col-span-4">
            <button type="submit" className={primaryButton} disabled={saving || !canSaveLeasing(form)}>
              {saving ? "Se salvează…" : "Salvează + generează grafic"}
            </button>
          </div>
        </form>
      ) : null}

      <div className="grid gap-4 lg:grid-cols-[20rem_1fr]">
        <Box title="Contracte">
          {failedRead(contracts) ? (
            <ReadFailure error={contracts.error} onRetry={() => contracts.refetch()} />
          ) : contracts.isLoading ? (
            <LoadingSpinner />
          ) : rows.length === 0 ? (
            <p className="text-sm text-slate-500">Niciun contract.</p>
          ) : (
            <ul className="space-y-1">
              {rows.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    aria-pressed={selected === c.id}
                    onClick={() => setSelected(c.id)}
                    className={`w-full rounded-md px-2 py-1.5 text-left text-sm ${selected === c.id ? "bg-slate-900 text-white" : "hover:bg-slate-50"}`}
                  >
                    <div className="font-medium">
                      {c.contract_number} — {c.lessor}
                    </div>
                    <div className="text-xs opacity-80">
                      {c.principal} {c.currency} · {c.months} luni
                    </div>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </Box>
        <Box title="Grafic de rate">
          {selected === null ? (
            <p className="text-sm text-slate-500">Selectați un contract.</p>
          ) : schedule.isLoading ? (
            <LoadingSpinner />
          ) : schedule.data ? (
            <div className="space-y-2">
              <p className="text-sm font-medium">Dobândă totală: {schedule.data.total_interest} RON</p>
              <ListTable headers={["#", "Scadență", "Principal", "Dobândă", "Rată"]}>
                {installments.map((i) => (
                  <tr key={i.seq} data-testid="installment-row">
                    <td className={cell}>{i.seq}</td>
                    <td className={cell}>{i.due_date}</td>
                    <td className={numCell}>{i.principal}</td>
                    <td className={numCell}>{i.interest}</td>
                    <td className={numCell}>{i.total}</td>
                  </tr>
                ))}
              </ListTable>
            </div>
          ) : (
            <LaterReadFailure read={schedule} className="" />
          )}
        </Box>
      </div>
    </AccountingShell>
  );
}
