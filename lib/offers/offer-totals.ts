import { exact, plus, round2, sum, times, type Exact } from "@/lib/sales/exact";
import { formatMoney } from "@/lib/format/money";

/** The numbers of an offer line as typed (text) or stored; what does not parse counts as 0. */
export interface OfferLineNumbers {
  quantity: number | string | null | undefined;
  unit_price: number | string | null | undefined;
  vat_rate: number | string | null | undefined;
}

const net = (line: OfferLineNumbers): Exact => times(exact(line.quantity), exact(line.unit_price));
const vat = (line: OfferLineNumbers): Exact => times(net(line), times(exact(line.vat_rate), exact("0.01")));

/** quantity × price × (1 + VAT/100), rounded half-up to cents only for display. */
export function offerLineTotal(line: OfferLineNumbers): number {
  return round2(plus(net(line), vat(line)));
}

export interface OfferTotals {
  subtotal: number;
  vat: number;
  total: number;
}

/** The footer sums: each from the unrounded lines, rounded once at the end. */
export function offerTotals(lines: readonly OfferLineNumbers[]): OfferTotals {
  const subtotal = sum(lines.map(net));
  const vatTotal = sum(lines.map(vat));
  return { subtotal: round2(subtotal), vat: round2(vatTotal), total: round2(plus(subtotal, vatTotal)) };
}

/** A typed number for the service: unparsable text is 0. */
export function numberOrZero(value: number | string | null | undefined): number {
  const n = typeof value === "number" ? value : Number(String(value ?? "").trim() || NaN);
  return Number.isFinite(n) ? n : 0;
}

/** An amount with two decimals, rounded half-up on its decimal value (2.675 → 2,68). */
export function money2(value: number | string | null | undefined, currency?: string): string {
  return formatMoney(round2(exact(value)), currency);
}
