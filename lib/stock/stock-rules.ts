import type { BadgeTone } from "@/lib/efactura/status";
import type { StockAdjustment } from "@/lib/api/stock-movements";
import { stockCountStatusLabels } from "@/lib/api/stock-counts";
import { formNumber } from "@/lib/purchases/product-form";
import { exact, minus, toNumber } from "@/lib/sales/exact";
import { ownEntry } from "@/lib/format/own-key";

const roNumber = (n: number, options: Intl.NumberFormatOptions = {}) => n.toLocaleString("ro-RO", { maximumFractionDigits: 4, ...options });

/** The counted field: typed in this dialog, else stored, else empty. */
export function countedText(typed: string | undefined, stored: string | number | null): string {
  if (typed !== undefined) return typed;
  return stored === null || stored === undefined ? "" : String(Number(stored));
}

/** Counted minus book, in ro-RO: green above 0, red below, grey at 0; "—" without a counted value. */
export function countDifference(counted: string, book: string | number): { text: string; tone: "green" | "red" | "grey" } {
  if (counted.trim() === "") return { text: "—", tone: "grey" };
  const diff = toNumber(minus(exact(formNumber(counted)), exact(formNumber(book))));
  return { text: roNumber(diff), tone: diff > 0 ? "green" : diff < 0 ? "red" : "grey" };
}

/** The draft request: only lines edited in this dialog whose field is not empty. */
export function draftItems(edits: Record<number, string>): { item_id: number; counted_quantity: number }[] {
  return Object.entries(edits)
    .filter(([, text]) => text.trim() !== "")
    .map(([id, text]) => ({ item_id: Number(id), counted_quantity: formNumber(text) }));
}

export function readOnlyText(status: string): string {
  const label = ownEntry(stockCountStatusLabels, status) ?? status;
  return `Inventariere ${label.toLowerCase()} — doar vizualizare.`;
}

export interface QuickAdjustment {
  product_id: number | null;
  warehouse_id: number | null;
  direction: "in" | "out";
  quantity: string;
  unit_price: string;
  reason: string;
}

/** The quick adjustment's check, then its body: an exit goes at price 0 whatever was typed. */
export function adjustmentRequest(form: QuickAdjustment): { error: string } | { body: StockAdjustment } {
  if (form.product_id === null || form.warehouse_id === null) return { error: "Selectează produsul și gestiunea." };
  const quantity = formNumber(form.quantity);
  if (!(quantity > 0)) return { error: "Cantitate invalidă." };
  const entry = form.direction === "in";
  return { body: { product_id: form.product_id, warehouse_id: form.warehouse_id, delta: entry ? quantity : -quantity, unit_price: entry ? formNumber(form.unit_price) : 0, reason: form.reason } };
}

/** Badge colours of the movement types; other types are grey. */
export const movementTones: Record<string, BadgeTone> = {
  purchase_in: "emerald",
  sale_out: "red",
  transfer_in: "sky",
  transfer_out: "light-sky",
  adjustment_in: "light-green",
  adjustment_out: "light-red",
  production_in: "emerald",
  production_out: "orange",
};

/** A signed quantity in ro-RO, red when negative. */
export function movementQuantity(value: string | number): { text: string; negative: boolean } {
  const n = formNumber(value);
  return { text: roNumber(n), negative: n < 0 };
}

/** A stock value: ro-RO with at least two decimals and " lei". */
export function leiText(value: string | number): string {
  return `${roNumber(formNumber(value), { minimumFractionDigits: 2 })} lei`;
}

export function roQuantity(value: string | number): string {
  return roNumber(formNumber(value));
}
