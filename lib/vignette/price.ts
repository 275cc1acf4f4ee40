import { exact, times } from "@/lib/sales/exact";
import type { VignetteCatalog } from "./catalog";

/** Two decimals, a space and the currency; an amount that is not a number is shown as it is. */
export function formatPrice(amount: string | number, currency: string): string {
  const n = typeof amount === "number" ? amount : Number(String(amount).trim() || NaN);
  if (!Number.isFinite(n)) return `${amount} ${currency}`;
  return `${n.toFixed(2)} ${currency}`;
}

type Rates = Pick<VignetteCatalog, "currency" | "ron_rate" | "try_rate" | "gbp_rate">;

const LOCAL: Record<string, { rate: keyof Rates; currency: string; suffix: string }> = {
  ro: { rate: "ron_rate", currency: "RON", suffix: " lei" },
  tr: { rate: "try_rate", currency: "TRY", suffix: " TL" },
  en: { rate: "gbp_rate", currency: "GBP", suffix: " £" },
};

/** "≈ 83 lei": the amount in the visitor's own money, for ro, tr and en only; "" otherwise. */
export function approxLocalAmount(amount: string | number, locale: string, catalog: Rates | null | undefined): string {
  const local = LOCAL[locale];
  if (!local || !catalog) return "";
  const rate = exact(catalog[local.rate]);
  if (rate.num <= BigInt(0) || catalog.currency.toUpperCase() === local.currency) return "";
  const n = Number(typeof amount === "number" ? amount : String(amount).trim() || NaN);
  if (!Number.isFinite(n)) return "";
  const value = times(exact(amount), rate);
  const whole = Number((value.num * BigInt(2) + value.den) / (value.den * BigInt(2)));
  return `≈ ${whole}${local.suffix}`;
}
