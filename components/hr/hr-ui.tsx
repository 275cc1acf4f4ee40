"use client";

import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { inputClass, labelClass } from "@/components/documents/form-classes";
import { useAuthStore } from "@/lib/auth/store";
import { MONTH_NAMES, recentYears } from "@/lib/hr/rules";

/** The small buttons' shape without colours: each look adds its own, so no class overrides another's. */
const smallShape = "inline-flex items-center gap-1 rounded-md border px-2 py-1 text-xs font-medium disabled:cursor-not-allowed disabled:opacity-50";

export const smallButton = `${smallShape} border-slate-300 bg-white text-slate-700 hover:bg-slate-50`;

/** A pressed filter button, a look of its own rather than colours laid over `smallButton`. */
const pressedButton = `${smallShape} border-slate-900 bg-slate-900 text-white hover:bg-slate-800`;

/** The selected company's id, or null while none is selected. */
export function useCompanyId(): number | string | null {
  return useAuthStore((s) => s.selectedCompanyId) ?? null;
}

export function Badge({ className, children }: { className?: string; children: ReactNode }) {
  return <span className={`inline-flex rounded-full px-2 py-0.5 text-xs font-medium ${className ?? "bg-slate-100 text-slate-700"}`}>{children}</span>;
}

/** A page's heading, its line of explanation and its actions; an icon, when given, stands before the title. */
export function PageTitle({ title, subtitle, icon: Icon, children }: { title: ReactNode; subtitle: string; icon?: LucideIcon; children?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-3">
      <div>
        <h1 className="text-2xl font-semibold text-slate-900">
          {Icon ? (
            <span className="inline-flex items-center gap-2">
              <Icon className="h-6 w-6" aria-hidden /> {title}
            </span>
          ) : (
            title
          )}
        </h1>
        <p className="text-sm text-slate-600">{subtitle}</p>
      </div>
      {children}
    </div>
  );
}

/** The month by name and the current year with the four before it. */
export function MonthYearPicker({ year, month, onChange, idPrefix }: { year: number; month: number; onChange: (year: number, month: number) => void; idPrefix: string }) {
  return (
    <div className="flex flex-wrap items-end gap-3">
      <div>
        <label htmlFor={`${idPrefix}-month`} className={labelClass}>
          Luna
        </label>
        <select id={`${idPrefix}-month`} value={month} onChange={(e) => onChange(year, Number(e.target.value))} className={`${inputClass} w-40`}>
          {MONTH_NAMES.map((name, i) => (
            <option key={name} value={i + 1}>
              {name}
            </option>
          ))}
        </select>
      </div>
      <div>
        <label htmlFor={`${idPrefix}-year`} className={labelClass}>
          Anul
        </label>
        <select id={`${idPrefix}-year`} value={year} onChange={(e) => onChange(Number(e.target.value), month)} className={`${inputClass} w-28`}>
          {recentYears().map((y) => (
            <option key={y} value={y}>
              {y}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}

/** A row of filter buttons, one pressed. */
export function FilterButtons({ options, value, onChange, label }: { options: ReadonlyArray<readonly [string, string]>; value: string; onChange: (value: string) => void; label: string }) {
  return (
    <div role="group" aria-label={label} className="flex flex-wrap gap-2">
      {options.map(([option, text]) => (
        <button key={option} type="button" aria-pressed={value === option} onClick={() => onChange(option)} className={value === option ? pressedButton : smallButton}>
          {text}
        </button>
      ))}
    </div>
  );
}
