"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AccountingShell, Box, EmptyRow, Field, cell, inputClass, numCell, secondaryButton } from "@/components/accounting/common";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { fixedAssetsApi } from "@/lib/api/fixed-assets";
import { useAuthStore } from "@/lib/auth/store";
import { localIsoDate } from "@/lib/sales/due-dates";
import { exact, toNumber } from "@/lib/sales/exact";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

/** Fixed assets and inventory objects at a date, with the revaluation at fair value. */
export function InventoryRegisterPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [date, setDate] = useState(() => localIsoDate());
  const [editing, setEditing] = useState<number | null>(null);
  const [fairValue, setFairValue] = useState("");
  const { saving, runSave: runSaving } = useSaveAction();
  const register = useQuery({
    queryKey: ["registru-inventar", companyId, date],
    queryFn: () => fixedAssetsApi.registruInventar(date),
    enabled: companyId !== null && date !== "",
  });

  if (companyId === null) {
    return (
      <AccountingShell title="Registru Inventar">
        <p className="text-sm text-slate-600">Selectați o firmă.</p>
      </AccountingShell>
    );
  }

  const open = (id: number) => {
    setEditing(id);
    setFairValue("");
  };
  const revalue = async (id: number) => {
    await runSaving(async (done) => {
      const answer = await fixedAssetsApi.revalue(id, { fair_value: toNumber(exact(fairValue)), event_date: date });
      done(`Reevaluat. Diferență: ${answer.difference} RON.`);
      setEditing(null);
      await queryClient.invalidateQueries({ queryKey: ["registru-inventar"] });
    }, "Eroare.");
  };
  const data = register.data;
  const rows = data?.rows ?? [];

  return (
    <AccountingShell title="Registru Inventar">
      <Field label="Data">
        <input type="date" value={date} onChange={(e) => setDate(e.target.value)} className={`${inputClass} w-44`} />
      </Field>
      {failedRead(register) ? (
        <ReadFailure error={register.error} onRetry={() => register.refetch()} />
      ) : register.isLoading ? (
        <LoadingSpinner />
      ) : (
        <>
          {data ? (
            <Box>
              <div className="flex flex-wrap gap-6 text-sm">
                <span>Valoare: {data.total_value} RON</span>
                <span>Amortizare: {data.total_depreciation} RON</span>
                <span className="font-semibold">Net: {data.total_net} RON</span>
              </div>
            </Box>
          ) : null}
          <ListTable headers={["Nr. inv.", "Denumire", "Cont", "Valoare", "Amortizat", "Net", ""]}>
            {rows.length === 0 ? (
              <EmptyRow colSpan={7} text="Niciun activ înregistrat." />
            ) : (
              rows.map((r) => (
                <tr key={r.id} data-testid="register-row">
                  <td className={`${cell} font-mono`}>{r.inventory_number}</td>
                  <td className={cell}>
                    {r.name}
                    {r.revalued_value ? <> <span className="text-xs text-slate-500">(reev.)</span></> : null}
                  </td>
                  <td className={cell}>{r.account}</td>
                  <td className={numCell}>{r.value}</td>
                  <td className={numCell}>{r.accumulated_depreciation}</td>
                  <td className={numCell}>{r.net_book_value}</td>
                  <td className={cell}>
                    {editing === r.id ? (
                      <span className="flex items-center gap-1">
                        <input
                          type="number"
                          step="0.01"
                          aria-label={`Valoare justă ${r.inventory_number}`}
                          placeholder="Val. justă"
                          value={fairValue}
                          onChange={(e) => setFairValue(e.target.value)}
                          className={`${inputClass} w-28`}
                        />
                        <button type="button" className={`${secondaryButton} py-1`} disabled={fairValue === "" || saving} onClick={() => void revalue(r.id)}>
                          OK
                        </button>
                        <button type="button" aria-label="Închide" className={`${secondaryButton} py-1`} onClick={() => setEditing(null)}>
                          ×
                        </button>
                      </span>
                    ) : (
                      <button type="button" aria-label={`Reevaluează ${r.inventory_number}`} className={`${secondaryButton} py-1`} onClick={() => open(r.id)}>
                        Reevaluează
                      </button>
                    )}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
        </>
      )}
    </AccountingShell>
  );
}
