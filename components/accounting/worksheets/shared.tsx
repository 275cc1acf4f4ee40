"use client";

import type { ReactNode } from "react";
import { LoadingSpinner } from "@/components/layout/spinner";
import { gateReads, type GatedRead } from "@/components/ui/read-gate";
import { useAuthStore } from "@/lib/auth/store";
import { AccountingShell } from "../common";

export const useCompanyId = () => useAuthStore((s) => s.selectedCompanyId) ?? null;

/** A worksheet page: without a company only the hint; until its reads answered the spinner or their failure, then the figures. */
export function WorksheetPage({
  title,
  subtitle,
  companyId,
  controls,
  reads = [],
  children,
}: {
  title: string;
  subtitle: string;
  companyId: number | string | null;
  controls?: ReactNode;
  /** The reads the figures come from (those asked for now). */
  reads?: readonly GatedRead[];
  children?: ReactNode;
}) {
  if (companyId === null) {
    return (
      <AccountingShell title={title} subtitle={subtitle}>
        <p className="text-sm text-slate-600">Selectați o firmă.</p>
      </AccountingShell>
    );
  }
  return (
    <AccountingShell title={title} subtitle={subtitle}>
      {controls ? <div className="flex flex-wrap items-end gap-3">{controls}</div> : null}
      {gateReads(reads, { loading: <LoadingSpinner /> }) ?? children}
    </AccountingShell>
  );
}

/** "Label: value" on one line of a summary. */
export function SummaryLine({ label, children, className = "" }: { label: string; children: ReactNode; className?: string }) {
  return (
    <div className={`flex justify-between gap-4 py-1 text-sm ${className}`}>
      <span className="text-slate-600">{label}</span>
      <span className="tabular-nums">{children}</span>
    </div>
  );
}

export const red = "text-red-700";
export const green = "text-green-700";
