import type { GoodsReceiptLineInput } from "@/lib/api/nir";
import type { Product } from "@/lib/api/products";
import { formNumber } from "./product-form";

export const newReceiptLine = (): GoodsReceiptLineInput => ({ product_name: "", product_code: "", unit: "buc", quantity: 1, unit_price_no_vat: 0, vat_rate: 19 });

/** A catalogue pick fills the line: unit else "buc", purchase price else 0, VAT else 19 (a VAT of 0 stays). */
export function pickProduct(line: GoodsReceiptLineInput, product: Product): GoodsReceiptLineInput {
  const vat = product.vat_rate;
  return {
    ...line,
    product_name: product.name,
    product_code: product.code ?? "",
    unit: product.unit || "buc",
    unit_price_no_vat: formNumber(product.purchase_price),
    vat_rate: vat === null || vat === undefined || (vat as unknown) === "" || !Number.isFinite(Number(vat)) ? 19 : Number(vat),
  };
}

/** The minimum text of a product search. */
export function searchTerm(text: string): string | null {
  const trimmed = text.trim();
  return trimmed.length >= 2 ? trimmed : null;
}

export function receiptCountText(count: number): string {
  return count === 0 ? "Niciun NIR" : `${count} NIR-uri`;
}

/** The new receipt's one check: a supplier and a name on every line. */
export function receiptProblem(supplierId: number | null, lines: GoodsReceiptLineInput[]): string | null {
  return supplierId === null || lines.some((l) => l.product_name.trim() === "") ? "Furnizor și nume produse obligatorii." : null;
}
