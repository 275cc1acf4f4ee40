"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { useCloseOnOutsideClick } from "@/lib/ui/use-outside-close";
import { countryDisplayName, countryFlagEmoji, searchCountries } from "@/lib/vignette/countries";

/** A country button that opens a searchable list (the first 60 matches). */
export function RegistrationCountryPicker({
  value,
  onChange,
  locale,
  label,
  searchPlaceholder,
  warn,
}: {
  value: string;
  onChange: (code: string) => void;
  locale: string;
  label: string;
  searchPlaceholder: string;
  warn: boolean;
}) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const box = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (open) search.current?.focus();
  }, [open]);
  useCloseOnOutsideClick(open, box, useCallback(() => setOpen(false), []));

  const entries = open ? searchCountries(locale, query).slice(0, 60) : [];
  return (
    <div ref={box} className="relative">
      <span className="mb-1 block text-sm font-medium text-slate-700">{label}</span>
      <button
        type="button"
        aria-label={label}
        aria-expanded={open}
        data-warn={warn ? "true" : undefined}
        onClick={() => {
          setQuery("");
          setOpen((o) => !o);
        }}
        className={`flex w-full items-center gap-2 rounded-xl border px-3 py-2 text-left ${warn ? "border-amber-400 bg-amber-50" : "border-slate-300 bg-white"}`}
      >
        <span aria-hidden>{countryFlagEmoji(value)}</span>
        <span className="flex-1">{countryDisplayName(value, locale)}</span>
        <span className="text-xs text-slate-500">{value}</span>
      </button>
      {open ? (
        <div className="absolute z-30 mt-1 w-full rounded-xl border border-slate-200 bg-white p-2 shadow-lg">
          <input
            ref={search}
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            placeholder={searchPlaceholder}
            aria-label={searchPlaceholder}
            className="mb-2 w-full rounded-lg border border-slate-300 px-2 py-1 text-sm"
          />
          <ul role="listbox" className="max-h-64 overflow-auto">
            {entries.map((entry) => (
              <li key={entry.code}>
                <button
                  type="button"
                  role="option"
                  aria-selected={entry.code === value}
                  onClick={() => {
                    onChange(entry.code);
                    setOpen(false);
                  }}
                  className="flex w-full items-center gap-2 rounded-lg px-2 py-1 text-left text-sm hover:bg-slate-100"
                >
                  <span aria-hidden>{entry.flag}</span>
                  <span className="flex-1">{entry.name}</span>
                  <span className="text-xs text-slate-400">{entry.code}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </div>
  );
}
