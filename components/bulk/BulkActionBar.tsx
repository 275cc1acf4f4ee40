"use client";

import type { ReactNode } from "react";

/** Shown while some rows are selected: the count, the page's bulk buttons and "Deselectează". */
export function BulkActionBar({ count, onClear, children }: { count: number; onClear: () => void; children?: ReactNode }) {
  if (count <= 0) return null;
  return (
    <div
      role="toolbar"
      aria-label="Acțiuni pe selecție"
      className="flex flex-wrap items-center gap-2 rounded-lg border border-slate-200 bg-slate-50 px-3 py-2 text-sm"
    >
      <span className="font-medium text-slate-900">{count === 1 ? "1 selectat" : `${count} selectate`}</span>
      <div className="flex flex-wrap items-center gap-2">{children}</div>
      <button type="button" onClick={onClear} className="ml-auto rounded-md px-2 py-1 text-slate-600 hover:bg-slate-200">
        Deselectează
      </button>
    </div>
  );
}

/** A header box that selects the page's rows, mixed while only some are selected. */
export function SelectAllBox({ all, some, onChange, label = "Selectează toate" }: { all: boolean; some: boolean; onChange: (on: boolean) => void; label?: string }) {
  return (
    <input
      type="checkbox"
      aria-label={label}
      checked={all}
      ref={(el) => {
        if (el) el.indeterminate = some;
      }}
      onChange={(e) => onChange(e.target.checked)}
      className="h-4 w-4 rounded border-slate-300"
    />
  );
}
