"use client";

import { useAppVariant } from "@/lib/ui/app-variant";
import type { AppVariant } from "@/lib/menu/types";

const options: { value: AppVariant; label: string; hint: string }[] = [
  { value: "lite", label: "Lite", hint: "Doar esențialul: facturi, clienți, încasări" },
  { value: "pro", label: "Pro", hint: "Tot ERP-ul, ca pe desktop" },
];

/** Chooses the interface variant of this device, as a compact pill group or as two cards. */
export function VariantSwitch({ appearance = "pills" }: { appearance?: "pills" | "cards" }) {
  const { variant, setVariant } = useAppVariant();
  if (appearance === "cards") {
    return (
      <div role="radiogroup" aria-label="Variantă interfață" className="grid grid-cols-2 gap-2">
        {options.map((o) => (
          <button
            key={o.value}
            type="button"
            role="radio"
            aria-checked={variant === o.value}
            onClick={() => setVariant(o.value)}
            className={`rounded-xl border p-3 text-left ${variant === o.value ? "border-slate-900 bg-slate-900 text-white" : "border-slate-200 bg-white text-slate-800"}`}
          >
            <span className="block text-sm font-semibold">{o.label}</span>
            <span className={`mt-1 block text-xs ${variant === o.value ? "text-slate-200" : "text-slate-500"}`}>{o.hint}</span>
          </button>
        ))}
      </div>
    );
  }
  return (
    <div role="radiogroup" aria-label="Variantă interfață" className="inline-flex rounded-full border border-slate-200 bg-slate-100 p-0.5">
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          role="radio"
          aria-checked={variant === o.value}
          title={o.hint}
          onClick={() => setVariant(o.value)}
          className={`rounded-full px-3 py-1 text-xs font-medium ${variant === o.value ? "bg-white text-slate-900 shadow-sm" : "text-slate-500 hover:text-slate-800"}`}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}
