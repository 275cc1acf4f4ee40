import {
  ZERO,
  abs,
  dividedBy,
  exact,
  isZero,
  max,
  min,
  minus,
  negate,
  percentOf,
  plus,
  round2,
  sum,
  times,
  toCents,
  fromCents,
  type Exact,
} from "./exact";
import { isDiscountRow, ownDiscountRow, type DocumentLine } from "./document-lines";

export interface VatGroup {
  rate: number;
  /** Sum of the nets of the rate's lines. */
  net: number;
  /** The rate's part of the document discount. */
  discountShare: number;
  vat: number;
}

export interface DocumentTotals {
  /** "Total fără TVA": Σ quantity × price. */
  subtotal: number;
  /** Σ nets, after each line's own discount. */
  netTotal: number;
  ownDiscounts: number;
  /** The document discount as counted: between 0 and the nets. */
  documentDiscount: number;
  vatTotal: number;
  total: number;
  /** "Total discounturi": minus all discounts; shown only when not zero. */
  discountTotal: number;
  vatGroups: VatGroup[];
}

const num = (value: number | null | undefined): Exact => exact(typeof value === "number" && Number.isFinite(value) ? value : 0);

/** The line's own discount percent (from its item discount row), between 0 and 100. */
export function ownPercent(lines: readonly DocumentLine[], index: number): number {
  const row = ownDiscountRow(lines, index);
  const percent = row && typeof row.procent === "number" && Number.isFinite(row.procent) ? row.procent : 0;
  return Math.min(100, Math.max(0, percent));
}

/**
 * The document's totals, computed exactly: lines are never rounded; the document discount
 * is spread over the VAT rates in proportion to their nets, and VAT is rounded to cents
 * once per rate (halves up).
 */
export function computeDocumentTotals(lines: readonly DocumentLine[]): DocumentTotals {
  let gross = ZERO;
  let own = ZERO;
  const netByRate = new Map<number, Exact>();
  lines.forEach((line, index) => {
    if (isDiscountRow(line)) return;
    const lineGross = times(num(line.cantitate), num(line.pret));
    const lineOwn = percentOf(exact(ownPercent(lines, index)), lineGross);
    gross = plus(gross, lineGross);
    own = plus(own, lineOwn);
    const rate = typeof line.tva === "number" && Number.isFinite(line.tva) ? line.tva : 0;
    netByRate.set(rate, plus(netByRate.get(rate) ?? ZERO, minus(lineGross, lineOwn)));
  });
  const net = minus(gross, own);
  const requested = sum(lines.filter((l) => isDiscountRow(l) && l.mod === "factura").map((l) => abs(num(l.pret))));
  const discount = max(ZERO, min(requested, max(net, ZERO)));

  let vatCents = BigInt(0);
  const vatGroups: VatGroup[] = [];
  for (const [rate, rateNet] of [...netByRate.entries()].sort((a, b) => a[0] - b[0])) {
    const share = isZero(net) ? ZERO : times(dividedBy(rateNet, net), discount);
    const cents = toCents(percentOf(exact(rate), minus(rateNet, share)));
    vatCents += cents;
    vatGroups.push({ rate, net: round2(rateNet), discountShare: round2(share), vat: Number(cents) / 100 });
  }
  const vat = fromCents(vatCents);
  return {
    subtotal: round2(gross),
    netTotal: round2(net),
    ownDiscounts: round2(own),
    documentDiscount: round2(discount),
    vatTotal: round2(vat),
    total: round2(plus(minus(net, discount), vat)),
    discountTotal: round2(negate(plus(own, discount))),
    vatGroups,
  };
}

/** "Valoare" of an item row: price × quantity, two decimals. */
export function lineValue(line: DocumentLine): number {
  return round2(times(num(line.pret), num(line.cantitate)));
}

/**
 * "Total" of a row: an item's value plus its discount row's amount, with VAT;
 * a discount row shows its own amount.
 */
export function lineTotal(lines: readonly DocumentLine[], index: number): number {
  const line = lines[index];
  if (isDiscountRow(line)) return round2(num(line.pret));
  const discountRow = ownDiscountRow(lines, index);
  const value = plus(times(num(line.pret), num(line.cantitate)), discountRow ? num(discountRow.pret) : ZERO);
  return round2(times(value, plus(exact(1), dividedBy(num(line.tva), exact(100)))));
}

/** The currency symbol of the summary. */
export function currencySymbol(currency: string): string {
  return currency === "EUR" ? "€" : "Lei";
}
