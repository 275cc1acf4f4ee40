"use client";

import { useState } from "react";
import { useCurrentCompany } from "@/lib/auth/store";
import { ChartOfAccountsTab } from "./ChartOfAccountsTab";
import { JournalTab } from "./JournalTab";
import { TrialBalanceTab } from "./TrialBalanceTab";

const TABS = [
  ["journal", "Jurnal"],
  ["chart", "Plan conturi"],
  ["trial", "Balanță"],
] as const;

type Tab = (typeof TABS)[number][0];

/** The general ledger: journal with the manual entry form, chart of accounts, trial balance. */
export function AccountingPage() {
  const company = useCurrentCompany();
  const [tab, setTab] = useState<Tab>("journal");
  if (!company) {
    return (
      <section className="space-y-4">
        <h1 className="text-2xl font-semibold text-slate-900">Contabilitate</h1>
        <p className="text-sm text-slate-600">Selectează o firmă pentru a vedea contabilitatea.</p>
      </section>
    );
  }
  return (
    <section className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">Contabilitate</h1>
      <div role="tablist" aria-label="Secțiuni contabilitate" className="flex gap-1 border-b border-slate-200">
        {TABS.map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            onClick={() => setTab(key)}
            className={`-mb-px border-b-2 px-4 py-2 text-sm ${tab === key ? "border-slate-900 font-medium text-slate-900" : "border-transparent text-slate-500 hover:text-slate-800"}`}
          >
            {label}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {tab === "journal" ? <JournalTab /> : tab === "chart" ? <ChartOfAccountsTab /> : <TrialBalanceTab />}
      </div>
    </section>
  );
}
