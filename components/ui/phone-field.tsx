"use client";

import { lazy, Suspense } from "react";
import type { Country } from "react-phone-number-input";

export interface PhoneFieldProps {
  value: string;
  /** The number in E.164 form, or "" when cleared. */
  onChange: (value: string) => void;
  defaultCountry?: Country;
  placeholder?: string;
  error?: string;
  disabled?: boolean;
  id?: string;
}

// The numbering plans and the flags weigh more than the rest of a page: they come after its first paint.
const PhoneNumberInput = lazy(() => import("./phone-number-input").then((m) => ({ default: m.PhoneNumberInput })));

/** International phone input with a country selector; flags are bundled, never fetched. */
export function PhoneField(props: PhoneFieldProps) {
  return (
    <Suspense fallback={<PendingPhoneField error={props.error} />}>
      <PhoneNumberInput {...props} />
    </Suspense>
  );
}

/** Holds the field's place for the moment the input is on its way; nothing can be typed into it yet. */
function PendingPhoneField({ error }: { error?: string }) {
  return (
    <div>
      <div aria-busy className={`h-[38px] rounded-lg border bg-slate-50 ${error ? "border-red-500" : "border-slate-300"}`} />
      {error ? <p className="mt-1 text-xs text-red-600">{error}</p> : null}
    </div>
  );
}
