"use client";

import { useState } from "react";
import { ChevronDown } from "lucide-react";
import type { DocumentSeries } from "@/lib/api/series";
import { inputClass, labelClass } from "./form-classes";

/**
 * The series button and its list: the service's series, or, when there are none, the kind's
 * fallback codes, which "+ Adaugă registru" may extend for this form only.
 */
export function SeriesPicker({
  series,
  seriesId,
  fallbackCodes,
  fallbackCode,
  locked,
  onPickSeries,
  onPickFallback,
  onAddFallback,
}: {
  series: readonly DocumentSeries[];
  seriesId: number | null;
  fallbackCodes: string[];
  fallbackCode: string | null;
  locked: boolean;
  onPickSeries: (series: DocumentSeries) => void;
  onPickFallback: (code: string) => void;
  onAddFallback: (code: string) => void;
}) {
  const [open, setOpen] = useState(false);
  const [adding, setAdding] = useState(false);
  const [typed, setTyped] = useState("");
  const chosen = series.find((s) => s.id === seriesId);
  const label = chosen?.code ?? (series.length ? series[0].code : (fallbackCode ?? fallbackCodes[0] ?? "—"));

  const add = () => {
    const code = typed.trim().toUpperCase();
    if (code) onAddFallback(code);
    setTyped("");
    setAdding(false);
    setOpen(false);
  };

  return (
    <div className="relative">
      <span className={labelClass}>Serie</span>
      <button
        type="button"
        aria-label={`Serie: ${label}`}
        aria-expanded={open}
        disabled={locked}
        title={locked ? "Seria nu se schimbă la o factură deja creată" : undefined}
        onClick={() => setOpen((o) => !o)}
        className="inline-flex min-w-24 items-center justify-between gap-2 rounded-md border border-slate-300 bg-white px-2.5 py-1.5 text-sm font-medium text-slate-900 disabled:bg-slate-50 disabled:text-slate-500"
      >
        {label}
        <ChevronDown className="h-4 w-4 text-slate-400" aria-hidden />
      </button>
      {open && !locked ? (
        <div className="absolute z-30 mt-1 w-56 rounded-md border border-slate-200 bg-white py-1 shadow-lg">
          <ul role="listbox" aria-label="Serii">
            {series.length
              ? series.map((s) => (
                  <li key={s.id}>
                    <button
                      type="button"
                      role="option"
                      aria-selected={s.id === seriesId}
                      onClick={() => {
                        onPickSeries(s);
                        setOpen(false);
                      }}
                      className="block w-full px-3 py-1.5 text-left text-sm hover:bg-indigo-50"
                    >
                      {s.code}
                    </button>
                  </li>
                ))
              : fallbackCodes.map((code) => (
                  <li key={code}>
                    <button
                      type="button"
                      role="option"
                      aria-selected={code === fallbackCode}
                      onClick={() => {
                        onPickFallback(code);
                        setOpen(false);
                      }}
                      className="block w-full px-3 py-1.5 text-left text-sm hover:bg-indigo-50"
                    >
                      {code}
                    </button>
                  </li>
                ))}
          </ul>
          <div className="border-t border-slate-100 px-3 py-1.5">
            {adding ? (
              <div className="space-y-1">
                <label className={labelClass} htmlFor="new-series-code">
                  Serie nouă
                </label>
                <input
                  id="new-series-code"
                  autoFocus
                  value={typed}
                  onChange={(e) => setTyped(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") {
                      e.preventDefault();
                      add();
                    }
                  }}
                  onBlur={add}
                  className={inputClass}
                />
              </div>
            ) : (
              <button type="button" onClick={() => setAdding(true)} className="text-sm font-medium text-indigo-700 hover:underline">
                + Adaugă registru
              </button>
            )}
          </div>
        </div>
      ) : null}
    </div>
  );
}
