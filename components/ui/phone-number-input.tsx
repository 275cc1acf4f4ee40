"use client";

import { useMemo } from "react";
import PhoneInput, { getCountries, type Labels } from "react-phone-number-input";
import flags from "react-phone-number-input/flags";
import "react-phone-number-input/style.css";

import type { PhoneFieldProps } from "./phone-field";

function romanianLabels(): Labels {
  const labels: Labels = { ZZ: "Internațional", country: "Țară", phone: "Telefon" };
  try {
    const names = new Intl.DisplayNames(["ro"], { type: "region" });
    for (const c of getCountries()) labels[c] = names.of(c) ?? c;
  } catch {
    // Without region names the library's own labels stay.
  }
  return labels;
}

/** International phone input with a country selector; flags are bundled, never fetched. */
export function PhoneNumberInput({
  value,
  onChange,
  defaultCountry = "RO",
  placeholder = "Număr de telefon",
  error,
  disabled,
  id,
}: PhoneFieldProps) {
  const labels = useMemo(romanianLabels, []);
  return (
    <div>
      <PhoneInput
        id={id}
        international
        defaultCountry={defaultCountry}
        value={value || undefined}
        onChange={(next) => onChange(next ?? "")}
        placeholder={placeholder}
        disabled={disabled}
        flags={flags}
        labels={labels}
        aria-invalid={error ? true : undefined}
        className={`rounded-lg border px-3 py-2 text-sm ${error ? "border-red-500" : "border-slate-300"}`}
      />
      {error ? <p className="mt-1 text-xs text-red-600">{error}</p> : null}
    </div>
  );
}
