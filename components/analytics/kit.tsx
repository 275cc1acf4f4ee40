"use client";

import { useCallback, useState, type ReactNode } from "react";
import Link from "next/link";
import { usePathname } from "next/navigation";
import { ArrowDown, ArrowUp } from "lucide-react";
import { presetRange, type PeriodPreset } from "@/lib/analytics/kit";

export function usePeriodPreset(initial: PeriodPreset = "6m") {
  const [state, setState] = useState(() => ({ preset: initial, ...presetRange(initial) }));
  const applyPreset = useCallback((preset: PeriodPreset) => setState({ preset, ...presetRange(preset) }), []);
  return { preset: state.preset, from: state.from, to: state.to, applyPreset };
}

const PRESETS: [PeriodPreset, string][] = [
  ["6m", "6 luni"],
  ["quarter", "Trimestru"],
  ["year", "Anul curent"],
  ["last_year", "Anul trecut"],
];

export function PeriodPresetBar({ preset, onSelect, extra }: { preset: PeriodPreset; onSelect: (p: PeriodPreset) => void; extra?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      {PRESETS.map(([key, label]) => (
        <button
          key={key}
          type="button"
          aria-pressed={preset === key}
          onClick={() => onSelect(key)}
          className={`rounded-md px-3 py-1.5 text-sm ${preset === key ? "bg-indigo-600 text-white" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"}`}
        >
          {label}
        </button>
      ))}
      {extra}
    </div>
  );
}

export function AnalyticsPageHeader({ icon, title, subtitle, right }: { icon?: ReactNode; title: string; subtitle: string; right?: ReactNode }) {
  return (
    <header className="flex flex-wrap items-start justify-between gap-4">
      <div className="flex min-w-0 items-start gap-3">
        {icon ? <div className="mt-1 text-indigo-600">{icon}</div> : null}
        <div className="min-w-0">
          <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
          <p className="mt-1 text-sm text-slate-500">{subtitle}</p>
        </div>
      </div>
      {right}
    </header>
  );
}

export function ChartCard({ title, subtitle, children, className = "" }: { title: string; subtitle?: string; children: ReactNode; className?: string }) {
  return (
    <section className={`min-w-0 rounded-lg border border-slate-200 bg-white p-4 ${className}`} aria-label={title}>
      <h2 className="text-base font-semibold text-slate-900">{title}</h2>
      {subtitle ? <p className="mb-3 text-xs text-slate-500">{subtitle}</p> : <div className="mb-3" />}
      {children}
    </section>
  );
}

export function EmptyChartNote({ text }: { text: string }) {
  return <p className="py-10 text-center text-sm text-slate-500">{text}</p>;
}

export type KpiAccent = "amber" | "indigo" | "emerald" | "red";

const ACCENT: Record<KpiAccent, string> = {
  amber: "text-amber-600",
  indigo: "text-indigo-600",
  emerald: "text-emerald-600",
  red: "text-red-600",
};

export function KpiTile({ label, value, sub, delta, deltaLabel, accent }: { label: string; value: string; sub?: string; delta?: number | null; deltaLabel?: string; accent?: KpiAccent }) {
  return (
    <div className="min-w-0 rounded-lg border border-slate-200 bg-white p-4">
      <div className="text-xs font-medium uppercase tracking-wide text-slate-500">{label}</div>
      <div className={`mt-1 truncate text-2xl font-semibold ${accent ? ACCENT[accent] : "text-slate-900"}`}>{value}</div>
      {delta !== undefined && delta !== null ? (
        <div className={`mt-1 flex items-center gap-1 text-xs ${delta >= 0 ? "text-emerald-600" : "text-red-600"}`}>
          {delta >= 0 ? <ArrowUp className="h-3 w-3" aria-hidden /> : <ArrowDown className="h-3 w-3" aria-hidden />}
          <span>{`${Math.abs(delta)}% ${deltaLabel ?? ""}`.trim()}</span>
        </div>
      ) : null}
      {sub ? <div className="mt-1 text-xs text-slate-500">{sub}</div> : null}
    </div>
  );
}

const TABS: [string, string][] = [
  ["Prezentare generală", "/analize"],
  ["Vânzări", "/analize/vanzari"],
  ["Clienți", "/analize/clienti"],
  ["Profitabilitate", "/analize/profitabilitate"],
  ["Încasări", "/analize/incasari"],
  ["Stocuri", "/analize/stocuri"],
];

/** The exported pages carry a trailing slash; the tab is marked by the path itself. */
function samePath(a: string, b: string): boolean {
  const trim = (p: string) => (p.length > 1 ? p.replace(/\/+$/, "") : p);
  return trim(a) === trim(b);
}

export function AnalyticsTabs() {
  const pathname = usePathname() ?? "";
  return (
    <nav aria-label="Analize" className="flex gap-1 overflow-x-auto border-b border-slate-200">
      {TABS.map(([label, href]) => {
        const current = samePath(pathname, href);
        return (
          <Link
            key={href}
            href={href}
            aria-current={current ? "page" : undefined}
            className={`whitespace-nowrap border-b-2 px-3 py-2 text-sm ${current ? "border-indigo-600 font-medium text-indigo-700" : "border-transparent text-slate-600 hover:text-slate-900"}`}
          >
            {label}
          </Link>
        );
      })}
    </nav>
  );
}

export function NoCompanyNote() {
  return <p className="py-16 text-center text-sm text-slate-500">Selectează o firmă.</p>;
}

/** Tiles in a row that wraps before any of them gets too narrow. */
export function KpiRow({ children }: { children: ReactNode }) {
  return <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">{children}</div>;
}

/** A plain table that scrolls inside its own frame when it is wider than the card. */
export function ReportTable({ head, rows, empty }: { head: string[]; rows: ReactNode[][]; empty: string }) {
  if (rows.length === 0) return <EmptyChartNote text={empty} />;
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-sm">
        <thead>
          <tr className="border-b border-slate-200 text-left text-xs uppercase text-slate-500">
            {head.map((h, i) => (
              <th key={h} className={`py-2 pr-3 font-medium ${i > 0 ? "text-right" : ""}`}>
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((cells, r) => (
            <tr key={r} className="border-b border-slate-100 last:border-0">
              {cells.map((cell, i) => (
                <td key={i} className={`py-2 pr-3 ${i > 0 ? "text-right tabular-nums" : "text-slate-800"}`}>
                  {cell}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
