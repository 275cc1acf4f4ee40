"use client";

import { useEffect, useState, type ReactNode } from "react";

export const inputClass = "rounded-md border border-slate-300 bg-white px-2 py-1.5 text-sm";
export const primaryButton =
  "inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800 disabled:cursor-not-allowed disabled:opacity-50";
export const secondaryButton =
  "inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";

/** Title and subtitle of an accounting page, and its content below. */
export function AccountingShell({ title, subtitle, children }: { title: string; subtitle?: string; children?: ReactNode }) {
  return (
    <section className="space-y-4">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
        {subtitle ? <p className="text-sm text-slate-600">{subtitle}</p> : null}
      </header>
      {children}
    </section>
  );
}

/** A labelled filter field. */
export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-xs font-medium text-slate-600">
      {label}
      {children}
    </label>
  );
}

export function Box({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-4">
      {title ? <h2 className="mb-2 text-sm font-semibold text-slate-800">{title}</h2> : null}
      {children}
    </div>
  );
}

/** The service's note under the figures, as plain text. */
export function ServiceNote({ note }: { note?: string | null }) {
  return note ? <p className="text-sm text-slate-600">{note}</p> : null;
}

export function EmptyRow({ colSpan, text }: { colSpan: number; text: string }) {
  return (
    <tr>
      <td colSpan={colSpan} className="px-3 py-6 text-center text-sm text-slate-500">
        {text}
      </td>
    </tr>
  );
}

export const cell = "px-3 py-2";
export const numCell = "px-3 py-2 text-right tabular-nums";

/** A select of the months "01" … "12". */
export function MonthSelect({ value, onChange, label = "Luna" }: { value: number; onChange: (month: number) => void; label?: string }) {
  return (
    <select aria-label={label} value={value} onChange={(e) => onChange(Number(e.target.value))} className={inputClass}>
      {Array.from({ length: 12 }, (_, i) => i + 1).map((m) => (
        <option key={m} value={m}>
          {String(m).padStart(2, "0")}
        </option>
      ))}
    </select>
  );
}

/** A whole-number field (a year, a month); text that is not a number in range keeps the last good value. */
export function IntInput({
  value,
  onChange,
  min,
  max,
  label,
  className = "w-24",
}: {
  value: number;
  onChange: (n: number) => void;
  min: number;
  max: number;
  label: string;
  className?: string;
}) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  return (
    <input
      type="number"
      aria-label={label}
      min={min}
      max={max}
      value={text}
      onChange={(e) => {
        setText(e.target.value);
        const n = Number(e.target.value);
        if (e.target.value !== "" && Number.isInteger(n) && n >= min && n <= max) onChange(n);
      }}
      onBlur={() => setText(String(value))}
      className={`${inputClass} ${className}`}
    />
  );
}

export const YearInput = ({ value, onChange, label = "Anul" }: { value: number; onChange: (year: number) => void; label?: string }) => (
  <IntInput value={value} onChange={onChange} min={2000} max={2100} label={label} />
);

/** "De la" and "Până la", two date fields of one filter. */
export function DateRangeFields({ from, to, onFrom, onTo }: { from: string; to: string; onFrom: (d: string) => void; onTo: (d: string) => void }) {
  return (
    <>
      <Field label="De la">
        <input type="date" value={from} onChange={(e) => onFrom(e.target.value)} className={inputClass} />
      </Field>
      <Field label="Până la">
        <input type="date" value={to} onChange={(e) => onTo(e.target.value)} className={inputClass} />
      </Field>
    </>
  );
}

/** A worksheet's period: the year field and the month select "01" … "12". */
export function YearMonthFields({ year, month, onYear, onMonth }: { year: number; month: number; onYear: (y: number) => void; onMonth: (m: number) => void }) {
  return (
    <>
      <Field label="An">
        <YearInput value={year} onChange={onYear} />
      </Field>
      <Field label="Lună">
        <MonthSelect value={month} onChange={onMonth} />
      </Field>
    </>
  );
}
