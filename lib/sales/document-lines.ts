/** The kinds of document the shared form composes. */
export type DocumentKind = "factura" | "proforma" | "oferta" | "bon" | "aviz" | "comanda";

export interface DocumentKindInfo {
  title: string;
  /** Series codes offered when the service has no series. */
  fallbackSeriesCodes: string[];
  /** The word in the unsaved-changes question. */
  questionWord: string;
}

export const documentKinds: Record<DocumentKind, DocumentKindInfo> = {
  factura: { title: "Factură", fallbackSeriesCodes: ["REE", "WEB"], questionWord: "factură" },
  proforma: { title: "Proformă", fallbackSeriesCodes: ["PRO"], questionWord: "proformă" },
  oferta: { title: "Ofertă", fallbackSeriesCodes: ["OFR"], questionWord: "ofertă" },
  bon: { title: "Bon", fallbackSeriesCodes: ["BON"], questionWord: "factură" },
  aviz: { title: "Aviz", fallbackSeriesCodes: ["AVZ"], questionWord: "aviz" },
  comanda: { title: "Comandă", fallbackSeriesCodes: ["CMD"], questionWord: "comandă" },
};

export type DiscountMode = "articol" | "factura";

/** One row of the form: an item, or a discount row (`tip` "discount"). */
export interface DocumentLine {
  articol: string;
  descriere: string;
  um: string;
  tva: number;
  cantitate: number | null;
  pret: number | null;
  tip?: "discount";
  procent?: number;
  /** "articol": discount of the item row directly above; "factura": whole-document discount. */
  mod?: DiscountMode;
}

export const DOCUMENT_DISCOUNT_NAME = "Discount factură";

export function isDiscountRow(line: DocumentLine): boolean {
  return line.tip === "discount";
}

export function emptyLine(vatRate = 21): DocumentLine {
  return { articol: "", descriere: "", um: "buc", tva: vatRate, cantitate: 1, pret: 0 };
}

/** The item discount row directly below item row `index`, when there is one. */
export function ownDiscountRow(lines: readonly DocumentLine[], index: number): DocumentLine | null {
  const item = lines[index];
  const next = lines[index + 1];
  if (!item || isDiscountRow(item) || !next) return null;
  return isDiscountRow(next) && next.mod === "articol" && next.articol === item.articol ? next : null;
}

/** Removes a row; an item row takes its own discount row with it. */
export function removeLine(lines: readonly DocumentLine[], index: number): DocumentLine[] {
  const count = ownDiscountRow(lines, index) ? 2 : 1;
  return [...lines.slice(0, index), ...lines.slice(index + count)];
}

/**
 * A quantity or price as typed: the first "," becomes ".", every other character but
 * digits and "." goes, only the first "." stays. Empty gives null; a minus cannot be typed.
 */
export function parseTypedNumber(text: string): { text: string; value: number | null } {
  const cleaned = text.replace(",", ".").replace(/[^0-9.]/g, "");
  const dot = cleaned.indexOf(".");
  const kept = dot < 0 ? cleaned : cleaned.slice(0, dot + 1) + cleaned.slice(dot + 1).replace(/\./g, "");
  if (kept === "" || kept === ".") return { text: kept, value: null };
  const value = Number(kept);
  return { text: kept, value: Number.isFinite(value) ? value : null };
}

/**
 * The quantity that is issued: an empty or zero quantity counts as 1, and the field
 * shows it once it loses focus, so the form never shows a line other than the one sent.
 */
export function issuedQuantity(quantity: number | null | undefined): number {
  return quantity === null || quantity === undefined || !Number.isFinite(quantity) || quantity === 0 ? 1 : quantity;
}

/** VAT choices of a row: the company's rates plus the row's own when missing, ascending. */
export function vatChoices(companyRates: readonly number[], rowRate: number): number[] {
  const rates = new Set(companyRates);
  if (Number.isFinite(rowRate)) rates.add(rowRate);
  return [...rates].sort((a, b) => a - b);
}
