import type { Invoice } from "@/lib/api/invoices";
import { ZERO, abs, compare, dividedBy, exact, max, min, percentOf, plus, round2, times, type Exact } from "./exact";
import { DOCUMENT_DISCOUNT_NAME, isDiscountRow, type DiscountMode, type DocumentLine } from "./document-lines";

const num = (value: number | string | null | undefined): Exact => exact(typeof value === "string" ? Number(value) : value);

/**
 * The amount a discount is a percentage of: Σ price × quantity over all rows (discount rows
 * included) for the whole document, or price × quantity of the first row with that name.
 */
export function discountBase(lines: readonly DocumentLine[], mode: DiscountMode, name?: string): number {
  if (mode === "factura") return round2(lines.reduce((acc, l) => plus(acc, times(num(l.pret), num(l.cantitate))), ZERO));
  const item = lines.find((l) => !isDiscountRow(l) && l.articol === name);
  return item ? round2(times(num(item.pret), num(item.cantitate))) : 0;
}

export const clampPercent = (percent: number): number => Math.min(100, Math.max(0, Number.isFinite(percent) ? percent : 0));

export function clampAmount(amount: number, base: number): number {
  return round2(max(ZERO, min(num(Number.isFinite(amount) ? amount : 0), max(num(base), ZERO))));
}

/** amount = round(base × percent / 100, 2) */
export function amountFromPercent(base: number, percent: number): number {
  return round2(percentOf(num(clampPercent(percent)), num(base)));
}

/** percent = round(amount / base × 100, 2); none when the base is not above 0. */
export function percentFromAmount(base: number, amount: number): number | null {
  if (compare(num(base), ZERO) <= 0) return null;
  return round2(times(dividedBy(num(amount), num(base)), exact(100)));
}

export function documentDiscountRow(amount: number, percent: number): DocumentLine {
  return {
    articol: DOCUMENT_DISCOUNT_NAME,
    descriere: "",
    um: "",
    tva: 0,
    cantitate: 1,
    pret: -round2(abs(num(amount))),
    tip: "discount",
    procent: percent,
    mod: "factura",
  };
}

export function itemDiscountRow(name: string, amount: number, percent: number): DocumentLine {
  return {
    articol: name,
    descriere: `Discount pentru ${name}`,
    um: "",
    tva: 0,
    cantitate: 1,
    pret: -round2(num(amount)),
    tip: "discount",
    procent: percent,
    mod: "articol",
  };
}

/** Appends a whole-document discount row. */
export function addDocumentDiscount(lines: readonly DocumentLine[], amount: number, percent: number): DocumentLine[] {
  return [...lines, documentDiscountRow(amount, percent)];
}

/** Inserts an item discount row right after the first item row with that name. */
export function addItemDiscount(lines: readonly DocumentLine[], name: string, amount: number, percent: number): DocumentLine[] {
  const index = lines.findIndex((l) => !isDiscountRow(l) && l.articol === name);
  if (index < 0) return [...lines];
  return [...lines.slice(0, index + 1), itemDiscountRow(name, amount, percent), ...lines.slice(index + 1)];
}

/**
 * The form's rows of a stored document: each item, its own discount row when it had a
 * discount percent, and a final document discount row for `discount_amount`.
 */
export function linesFromInvoice(invoice: Pick<Invoice, "items" | "discount_amount">): DocumentLine[] {
  const lines: DocumentLine[] = [];
  for (const item of invoice.items ?? []) {
    const quantity = Number(item.quantity);
    const price = Number(item.unit_price);
    const vat = Number(item.vat_rate);
    lines.push({
      articol: item.name ?? "",
      descriere: item.description ?? "",
      um: item.unit ?? "buc",
      tva: Number.isFinite(vat) ? vat : 0,
      cantitate: Number.isFinite(quantity) ? quantity : null,
      pret: Number.isFinite(price) ? price : null,
    });
    const percent = Number(item.discount_percent ?? 0);
    if (Number.isFinite(percent) && percent > 0) {
      const amount = round2(percentOf(num(percent), times(num(item.quantity), num(item.unit_price))));
      lines.push(itemDiscountRow(item.name ?? "", amount, round2(num(percent))));
    }
  }
  const discount = Number(invoice.discount_amount ?? 0);
  if (Number.isFinite(discount) && discount > 0) {
    const base = lines.reduce(
      (acc, l) => plus(acc, isDiscountRow(l) ? num(l.pret) : times(num(l.cantitate), num(l.pret))),
      ZERO,
    );
    const percent = compare(base, ZERO) > 0 ? round2(times(dividedBy(num(discount), base), exact(100))) : 0;
    lines.push(documentDiscountRow(discount, percent));
  }
  return lines;
}
