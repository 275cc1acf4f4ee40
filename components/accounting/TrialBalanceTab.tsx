"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { LoadingSpinner } from "@/components/layout/spinner";
import { accountingApi } from "@/lib/api/accounting";
import { formatAmount2, sameAmount } from "@/lib/accounting/format";
import { localIsoDate, localYearStart } from "@/lib/sales/due-dates";
import { DateRangeFields, EmptyRow, cell, numCell } from "./common";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

export function TrialBalanceTab() {
  const [from, setFrom] = useState(() => localYearStart());
  const [to, setTo] = useState(() => localIsoDate());
  const balance = useQuery({
    queryKey: ["trial-balance", from, to],
    queryFn: () => accountingApi.trialBalance(from, to),
    staleTime: 30_000,
  });
  const rows = balance.data?.rows ?? [];
  const even = balance.data ? sameAmount(balance.data.total_debit, balance.data.total_credit) : true;

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap gap-3">
        <DateRangeFields from={from} to={to} onFrom={setFrom} onTo={setTo} />
      </div>
      {failedRead(balance) ? (
        <ReadFailure error={balance.error} onRetry={() => balance.refetch()} />
      ) : balance.isLoading ? (
        <LoadingSpinner />
      ) : (
        <ListTable headers={["Cont", "Denumire", "Tip", "Total debit", "Total credit", "Sold"]}>
          {rows.length === 0 ? (
            <EmptyRow colSpan={6} text="Nicio mișcare contabilă în interval. Adaugă articole în tabul Jurnal." />
          ) : (
            <>
              {rows.map((r) => (
                <tr key={r.account_id} data-testid="trial-row">
                  <td className={`${cell} font-mono`}>{r.account_code}</td>
                  <td className={cell}>{r.account_name}</td>
                  <td className={`${cell} text-slate-600`}>{r.account_type}</td>
                  <td className={numCell}>{formatAmount2(r.total_debit)}</td>
                  <td className={numCell}>{formatAmount2(r.total_credit)}</td>
                  <td className={numCell}>{formatAmount2(r.balance)}</td>
                </tr>
              ))}
              <tr className="bg-slate-50 font-semibold" data-testid="trial-total">
                <td className={cell} colSpan={3}>
                  TOTAL
                </td>
                <td className={numCell}>{formatAmount2(balance.data?.total_debit)}</td>
                <td className={numCell}>{formatAmount2(balance.data?.total_credit)}</td>
                <td className={`${numCell} ${even ? "text-green-700" : "text-amber-700"}`}>{even ? "✓" : "⚠"}</td>
              </tr>
            </>
          )}
        </ListTable>
      )}
    </div>
  );
}
