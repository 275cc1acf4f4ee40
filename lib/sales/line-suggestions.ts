import type { ItemHistoryEntry } from "@/lib/api/invoices";
import type { PriceListItem } from "@/lib/api/price-lists";
import type { ProductSuggestion } from "@/lib/api/products";
import type { DocumentLine } from "./document-lines";

export type SuggestionGroup = "Folosite anterior" | "Produse (Stocuri)" | "Servicii (Stocuri)";

export interface LineSuggestion {
  key: string;
  group: SuggestionGroup;
  sursa: "istoric" | "produs";
  name: string;
  description: string;
  unit?: string;
  vatRate?: number;
  price?: number;
}

const GROUP_ORDER: SuggestionGroup[] = ["Folosite anterior", "Produse (Stocuri)", "Servicii (Stocuri)"];

function numberOrUndefined(value: number | string | null | undefined): number | undefined {
  if (value === null || value === undefined || value === "") return undefined;
  const n = Number(value);
  return Number.isFinite(n) ? n : undefined;
}

/**
 * The suggestions for a typed name, grouped in order: lines used before, products, services.
 * A product's price is the customer's price-list price when the list has it.
 */
export function lineSuggestions(
  typed: string,
  history: readonly ItemHistoryEntry[],
  products: readonly ProductSuggestion[],
  priceList: readonly PriceListItem[],
): LineSuggestion[] {
  const needle = typed.trim().toLowerCase();
  const matches = (name: string, description?: string | null) =>
    !needle || name.toLowerCase().includes(needle) || (description ?? "").toLowerCase().includes(needle);
  const out: LineSuggestion[] = [];
  history.forEach((h, i) => {
    if (!matches(h.name, h.description)) return;
    out.push({
      key: `h${i}`,
      group: "Folosite anterior",
      sursa: "istoric",
      name: h.name,
      description: h.description ?? "",
      unit: h.unit ?? undefined,
      vatRate: numberOrUndefined(h.vat_rate),
      price: numberOrUndefined(h.unit_price),
    });
  });
  for (const p of products) {
    if (!matches(p.name, p.description)) continue;
    const listed = priceList.find((entry) => entry.product_id === p.id);
    out.push({
      key: `p${p.id}`,
      group: p.is_service ? "Servicii (Stocuri)" : "Produse (Stocuri)",
      sursa: "produs",
      name: p.name,
      description: p.description ?? "",
      unit: p.unit ?? undefined,
      vatRate: numberOrUndefined(p.vat_rate),
      price: numberOrUndefined(listed ? listed.price : p.selling_price_no_vat),
    });
  }
  return GROUP_ORDER.flatMap((group) => out.filter((s) => s.group === group));
}

/** The row after choosing a suggestion: name and description, and unit, VAT and price when given. */
export function applySuggestion(line: DocumentLine, s: LineSuggestion): DocumentLine {
  return {
    ...line,
    articol: s.name,
    descriere: s.description || "",
    ...(s.unit ? { um: s.unit } : {}),
    ...(s.vatRate !== undefined ? { tva: s.vatRate } : {}),
    ...(s.price !== undefined ? { pret: s.price } : {}),
  };
}
