"use client";

import type { ReactNode } from "react";
import { LoadingSpinner } from "@/components/layout/spinner";
import { useAuthStore } from "@/lib/auth/store";
import { AccountingShell } from "../common";

export const useCompanyId = () => useAuthStore((s) => s.selectedCompanyId) ?? null;

/** A worksheet page: without a company only the hint, while loading the spinner, then the figures. */
export function WorksheetPage({
  title,
  subtitle,
  companyId,
  controls,
  loading,
  children,
}: {
  title: string;
  subtitle: string;
  companyId: number | string | null;
  controls?: ReactNode;
  loading?: boolean;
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
      {loading ? <LoadingSpinner /> : children}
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
