"use client";

import { formatMoney } from "@/lib/format/money";
import { currencySymbol, type DocumentTotals } from "@/lib/sales/document-totals";

export function DocumentTotalsSummary({ totals, currency }: { totals: DocumentTotals; currency: string }) {
  const symbol = currencySymbol(currency);
  const row = (label: string, value: number, strong = false) => (
    <div className={`flex justify-between gap-6 ${strong ? "text-base font-semibold text-slate-900" : "text-sm text-slate-700"}`}>
      <span>{label}</span>
      <span className="tabular-nums" data-testid={`sum-${label.replace(/[^a-zA-ZăâîșțĂÂÎȘȚ]+/g, "-").toLowerCase()}`}>
        {formatMoney(value)} {symbol}
      </span>
    </div>
  );
  return (
    <div aria-label="Totaluri" role="group" className="ml-auto w-full max-w-xs space-y-1 rounded-lg bg-slate-50 p-3">
      {row("Total fără TVA: ", totals.subtotal)}
      {row("TVA: ", totals.vatTotal)}
      {totals.discountTotal !== 0 ? row("Total discounturi: ", totals.discountTotal) : null}
      {row("Total: ", totals.total, true)}
    </div>
  );
}
