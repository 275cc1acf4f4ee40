"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import type { LineSuggestion } from "@/lib/sales/line-suggestions";
import { inputClass } from "./form-classes";
import { SuggestionOption } from "@/components/ui/suggestion-option";

/** A row's name with the picker of lines used before, products and services. */
export function LineNameField({
  value,
  onChange,
  onChoose,
  suggest,
  label,
}: {
  value: string;
  onChange: (text: string) => void;
  onChoose: (suggestion: LineSuggestion) => void;
  suggest: (typed: string) => LineSuggestion[];
  label: string;
}) {
  const [open, setOpen] = useState(false);
  // The list closes a moment after the field loses focus, so a press on a suggestion still lands;
  // a row removed meanwhile closes nothing.
  const closing = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => clearTimeout(closing.current ?? undefined), []);
  const found = useMemo(() => (open && value.trim() ? suggest(value).slice(0, 40) : []), [open, value, suggest]);
  return (
    <div className="relative">
      <input
        aria-label={label}
        value={value}
        autoComplete="off"
        onChange={(e) => {
          onChange(e.target.value);
          setOpen(true);
        }}
        onBlur={() => {
          closing.current = setTimeout(() => setOpen(false), 150);
        }}
        className={inputClass}
      />
      {found.length > 0 ? (
        <ul role="listbox" aria-label="Sugestii articole" className="absolute z-30 mt-1 max-h-72 w-96 overflow-auto rounded-md border border-slate-200 bg-white py-1 shadow-lg">
          {found.map((s, i) => (
            <li key={s.key}>
              {i === 0 || found[i - 1].group !== s.group ? (
                <p className="px-3 pb-0.5 pt-1.5 text-[11px] font-semibold uppercase tracking-wide text-slate-400">{s.group}</p>
              ) : null}
              <SuggestionOption
                title={s.name}
                detail={s.description}
                onChoose={() => {
                  onChoose(s);
                  setOpen(false);
                }}
              />
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
