"use client";

import { useEffect, useState, type InputHTMLAttributes } from "react";
import { parseTypedNumber } from "@/lib/sales/document-lines";

const shown = (value: number | null) => (value === null ? "" : String(value));

/**
 * A quantity or price field: keeps what is being typed ("1." stays "1.") and hands over
 * the number; `onCommit` may replace the value when the field loses focus.
 */
export function NumberInput({
  value,
  onValue,
  onCommit,
  ...input
}: Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange"> & {
  value: number | null;
  onValue: (value: number | null) => void;
  onCommit?: (value: number | null) => number | null;
}) {
  const [text, setText] = useState(shown(value));
  const [focused, setFocused] = useState(false);
  useEffect(() => {
    if (!focused) setText(shown(value));
  }, [value, focused]);
  return (
    <input
      {...input}
      inputMode="decimal"
      value={text}
      onFocus={() => setFocused(true)}
      onChange={(e) => {
        const parsed = parseTypedNumber(e.target.value);
        setText(parsed.text);
        onValue(parsed.value);
      }}
      onBlur={() => {
        setFocused(false);
        const committed = onCommit ? onCommit(value) : value;
        if (committed !== value) onValue(committed);
        setText(shown(committed));
      }}
    />
  );
}
