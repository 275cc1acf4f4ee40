"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { secondaryButton } from "@/components/documents/form-classes";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { cashAccountsApi, type CashAccount, type MovementKind } from "@/lib/api/cash-accounts";
import { useAuthStore } from "@/lib/auth/store";
import { balanceText } from "@/lib/payments/collection";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

// The movement and transfer dialogs come with the first press.
const treasuryDialogs = onDemand(() => import("./TreasuryDialogs"));

/** The active accounts with their balances, deposits, withdrawals, corrections and transfers. */
export function TreasuryAccountsPanel() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  // The service answers the active ones; the key stays apart from the settings' full list.
  const query = useQuery({ queryKey: ["cash-accounts", companyId, "active"], queryFn: () => cashAccountsApi.list(true), staleTime: 60_000 });
  const accounts = query.data?.items ?? [];
  const [movement, setMovement] = useState<{ account: CashAccount; kind: MovementKind } | null>(null);
  const [transferring, setTransferring] = useState(false);
  const dialogs = useOnDemand(treasuryDialogs, movement !== null || transferring);
  const button = "rounded-md border border-slate-300 bg-white px-2 py-1 text-xs font-medium text-slate-700 hover:bg-slate-50";

  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4" aria-label="Trezorerie — conturi">
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-base font-semibold text-slate-900">Trezorerie — conturi</h2>
        {accounts.length >= 2 ? (
          <button type="button" className={secondaryButton} onClick={() => setTransferring(true)}>
            Transfer între conturi
          </button>
        ) : null}
      </div>
      {failedRead(query) ? (
        <ReadFailure error={query.error} onRetry={() => query.refetch()} />
      ) : query.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă conturile de trezorerie...</p>
      ) : accounts.length === 0 ? (
        <p className="text-sm text-slate-600">
          Niciun cont de casă/bancă. Adaugă unul din Setări → Conturi casă & bancă (poți seta și soldul inițial).
        </p>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(14rem,1fr))] gap-3">
          {accounts.map((a) => (
            <div key={a.id} data-testid="treasury-account" className="rounded-lg border border-slate-200 p-3">
              <p className="font-medium text-slate-900">{a.name}</p>
              {a.iban ? <p className="truncate text-xs text-slate-500">{a.iban}</p> : null}
              <p className="mt-1 text-xs text-slate-500">Sold curent</p>
              <p className={`text-lg font-semibold ${Number(a.current_balance) < 0 ? "text-red-700" : "text-slate-900"}`}>
                {balanceText(a.current_balance, a.currency)}
              </p>
              <div className="mt-2 flex gap-1">
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "deposit" })}>
                  Depune
                </button>
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "withdrawal" })}>
                  Retrage
                </button>
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "adjustment" })}>
                  Ajustează
                </button>
              </div>
            </div>
          ))}
        </div>
      )}
      {movement && dialogs ? <dialogs.MovementDialog account={movement.account} kind={movement.kind} onClose={() => setMovement(null)} /> : null}
      {transferring && dialogs ? <dialogs.TransferDialog accounts={accounts} onClose={() => setTransferring(false)} /> : null}
    </section>
  );
}
