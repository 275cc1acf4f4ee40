import type { Product, ProductWrite } from "@/lib/api/products";

/** The form keeps numbers as typed text; the body turns them back into numbers. */
export type ProductFormValues = Omit<ProductWrite, NumericField> & Record<NumericField, string>;

export const NUMERIC_FIELDS = [
  "weight_net_g",
  "purchase_price",
  "selling_price_no_vat",
  "vat_rate",
  "stock_min",
  "kcal_100g",
  "protein_100g",
  "carbs_100g",
  "fat_100g",
] as const;
type NumericField = (typeof NUMERIC_FIELDS)[number];

/** A number typed or stored; what does not parse is 0. */
export function formNumber(value: unknown): number {
  if (typeof value === "number") return Number.isFinite(value) ? value : 0;
  if (typeof value !== "string" || value.trim() === "") return 0;
  const n = Number(value.trim());
  return Number.isFinite(n) ? n : 0;
}

export function newProductValues(): ProductFormValues {
  return {
    code: "",
    name: "",
    is_service: false,
    is_manufactured: false,
    kind: "goods",
    unit: "buc",
    weight_net_g: "0",
    purchase_price: "0",
    selling_price_no_vat: "0",
    vat_rate: "19",
    stock_min: "0",
    barcode: "",
    kcal_100g: "0",
    protein_100g: "0",
    carbs_100g: "0",
    fat_100g: "0",
    allergens: "",
  };
}

/** An edit starts from the stored values: a stored 0 stays 0, what does not parse starts as 0. */
export function productFormValues(product: Product): ProductFormValues {
  const numbers = Object.fromEntries(NUMERIC_FIELDS.map((k) => [k, String(formNumber(product[k]))])) as Record<NumericField, string>;
  return {
    code: product.code ?? "",
    name: product.name ?? "",
    is_service: Boolean(product.is_service),
    is_manufactured: Boolean(product.is_manufactured),
    kind: product.kind === "spare_part" ? "spare_part" : "goods",
    unit: product.unit ?? "",
    barcode: product.barcode ?? "",
    allergens: product.allergens ?? "",
    ...numbers,
  };
}

/** Every field, hidden ones included. */
export function productBody(values: ProductFormValues): ProductWrite {
  const numbers = Object.fromEntries(NUMERIC_FIELDS.map((k) => [k, formNumber(values[k])])) as Record<NumericField, number>;
  return {
    code: values.code.trim(),
    name: values.name.trim(),
    is_service: values.is_service,
    is_manufactured: values.is_manufactured,
    kind: values.kind,
    unit: values.unit,
    barcode: values.barcode,
    allergens: values.allergens,
    ...numbers,
  };
}

export function productCountText(count: number): string {
  return count === 1 ? "1 item" : `${count} items`;
}

/** Stock at or below its minimum shows red; numbers may be decimal text. */
export function isLowStock(product: Pick<Product, "total_stock" | "stock_min">): boolean {
  return formNumber(product.total_stock) <= formNumber(product.stock_min);
}
