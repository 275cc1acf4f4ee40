"use client";

import { Search } from "lucide-react";

/** A search box with its magnifier, for filtering a list. */
export function SearchField({
  value,
  onChange,
  placeholder,
  label,
  className = "relative block",
}: {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  label: string;
  className?: string;
}) {
  return (
    <label className={className}>
      <Search className="pointer-events-none absolute left-2 top-2.5 h-4 w-4 text-slate-400" aria-hidden />
      <input
        type="search"
        value={value}
        onChange={(e) => onChange(e.target.value)}
        placeholder={placeholder}
        aria-label={label}
        className="w-full rounded-md border border-slate-300 py-2 pl-8 pr-2 text-sm"
      />
    </label>
  );
}
