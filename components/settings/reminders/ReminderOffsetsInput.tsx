"use client";

import { useState } from "react";
import { X } from "lucide-react";
import { addOffset } from "@/lib/settings/reminders";

/** Day counts before (sign −1) or after (+1) a key date. */
export function ReminderOffsetsInput({ label, values, sign, onChange }: { label: string; values: number[]; sign: -1 | 1; onChange: (values: number[]) => void }) {
  const [typed, setTyped] = useState("");
  const add = () => {
    const next = addOffset(values, typed, sign);
    if (next.length !== values.length) onChange(next);
    setTyped("");
  };
  return (
    <div className="space-y-1" role="group" aria-label={label}>
      <p className="text-xs font-medium text-slate-700">{label}</p>
      <div className="flex flex-wrap items-center gap-1">
        {values.length === 0 ? <span className="text-sm text-slate-400">—</span> : null}
        {values.map((v) => (
          <span key={v} className="inline-flex items-center gap-1 rounded-full bg-slate-100 px-2 py-0.5 text-xs text-slate-800">
            {`${Math.abs(v)} z`}
            <button type="button" aria-label={`Elimină ${Math.abs(v)} z`} onClick={() => onChange(values.filter((x) => x !== v))}>
              <X className="h-3 w-3" aria-hidden />
            </button>
          </span>
        ))}
      </div>
      <div className="flex gap-1">
        <input
          type="number"
          min={1}
          placeholder="zile"
          aria-label={`${label}: zile`}
          className="w-20 rounded-md border border-slate-300 px-2 py-1 text-sm"
          value={typed}
          onChange={(e) => setTyped(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              add();
            }
          }}
        />
        <button type="button" className="rounded-md border border-slate-300 px-2 py-1 text-sm" aria-label={`Adaugă la ${label}`} onClick={add}>
          +
        </button>
      </div>
    </div>
  );
}
