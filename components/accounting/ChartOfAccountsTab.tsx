"use client";

import { useDeferredValue, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { SearchField } from "@/components/ui/search-field";
import { LoadingSpinner } from "@/components/layout/spinner";
import { accountingApi, type LedgerAccount } from "@/lib/api/accounting";
import { formatAmount2, sameAmount } from "@/lib/accounting/format";
import { inputClass, primaryButton } from "./common";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

export const ACCOUNT_CLASSES = [
  [1, "Clasa 1 — Capitaluri"],
  [2, "Clasa 2 — Imobilizări"],
  [3, "Clasa 3 — Stocuri"],
  [4, "Clasa 4 — Terți"],
  [5, "Clasa 5 — Trezorerie"],
  [6, "Clasa 6 — Cheltuieli"],
  [7, "Clasa 7 — Venituri"],
] as const;

/** The accounts by class, classes ascending, accounts in the order received. */
export function groupByClass(accounts: readonly LedgerAccount[]): Array<[number, LedgerAccount[]]> {
  const groups = new Map<number, LedgerAccount[]>();
  for (const a of accounts) groups.set(a.account_class, [...(groups.get(a.account_class) ?? []), a]);
  return [...groups.entries()].sort((x, y) => x[0] - y[0]);
}

export function accountKindText(a: LedgerAccount): string {
  return `${a.account_type}${a.is_analytic ? "" : " • sintetic"}${a.is_system ? " • standard" : ""}`;
}

export function ChartOfAccountsTab() {
  const queryClient = useQueryClient();
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [accountClass, setAccountClass] = useState("");
  const { saving: seeding, runSave: runSeeding } = useSaveAction();
  const accounts = useQuery({
    queryKey: ["accounts", search, accountClass],
    queryFn: () => accountingApi.listAccounts({ q: search, account_class: accountClass, is_active: true, limit: 500 }),
    staleTime: 60_000,
  });
  const items = accounts.data?.items ?? [];
  const empty = !accounts.isLoading && items.length === 0;

  const seed = async () => {
    await runSeeding(async (done) => {
      const { inserted } = await accountingApi.seedDefaultPlan();
      done(`Plan conturi standard adăugat: ${inserted} conturi noi.`);
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["accounts"] }), queryClient.invalidateQueries({ queryKey: ["accounts-picker"] })]);
    }, "Eșec.");
  };

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-center gap-2">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută cod sau denumire..." label="Caută conturi" className="relative min-w-64 flex-1" />
        <select aria-label="Clasa" value={accountClass} onChange={(e) => setAccountClass(e.target.value)} className={inputClass}>
          <option value="">Toate clasele</option>
          {ACCOUNT_CLASSES.map(([n, label]) => (
            <option key={n} value={n}>
              {label}
            </option>
          ))}
        </select>
        {empty ? (
          <button type="button" className={primaryButton} disabled={seeding} onClick={() => void seed()}>
            {seeding ? "Se inserează..." : "Inițializează plan conturi RO"}
          </button>
        ) : null}
      </div>
      {failedRead(accounts) ? (
        <ReadFailure error={accounts.error} onRetry={() => accounts.refetch()} />
      ) : accounts.isLoading ? (
        <LoadingSpinner />
      ) : empty ? (
        <p className="rounded-xl border border-dashed border-slate-300 p-6 text-center text-sm text-slate-600">
          Niciun cont configurat. Apasă „Inițializează plan conturi RO&quot; pentru a popula cu OMFP 1802/2014 standard.
        </p>
      ) : (
        <div className="space-y-4">
          {groupByClass(items).map(([cls, group]) => (
            <div key={cls} className="overflow-hidden rounded-xl border border-slate-200 bg-white">
              <h3 className="bg-slate-50 px-3 py-2 text-sm font-semibold text-slate-700">Clasa {cls}</h3>
              <ul className="divide-y divide-slate-100 text-sm">
                {group.map((a) => (
                  <li key={a.id} data-testid="account-row" className="flex flex-wrap items-baseline gap-3 px-3 py-1.5">
                    <span className="w-16 font-mono font-medium">{a.code}</span>
                    <span className="min-w-0 flex-1">{a.name}</span>
                    <span className="text-xs text-slate-500">{accountKindText(a)}</span>
                    {sameAmount(a.current_balance, 0) ? null : <span className="tabular-nums">{formatAmount2(a.current_balance, "RON")}</span>}
                  </li>
                ))}
              </ul>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
