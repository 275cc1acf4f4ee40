import { z } from "zod";
import snapshot from "./catalog-snapshot.json";
import type { TollProductCode } from "./records";

const decimal = z.union([z.string(), z.number()]).transform(String);

export const vignetteDurationSchema = z.object({
  code: z.string(),
  label: z.string(),
  days: z.number().int(),
  base_price: decimal,
  service_fee: decimal,
  stripe_fee: decimal,
  total_price: decimal,
});

export type VignetteDuration = z.infer<typeof vignetteDurationSchema>;

export const vignetteCatalogSchema = z.object({
  is_active: z.boolean(),
  country_code: z.string(),
  country: z.string(),
  flag: z.string(),
  kind: z.enum(["vignette", "bridge"]).default("vignette"),
  requires_vin: z.boolean().default(false),
  currency: z.string(),
  vehicle_categories: z.array(z.object({ code: z.string(), label: z.string() })),
  durations: z.array(vignetteDurationSchema),
  pricing: z.record(z.string(), z.array(vignetteDurationSchema)).default({}),
  sms_confirmation_enabled: z.boolean(),
  sms_confirmation_fee: decimal,
  ron_rate: decimal.default("0"),
  try_rate: decimal.default("0"),
  gbp_rate: decimal.default("0"),
});

export type VignetteCatalog = z.infer<typeof vignetteCatalogSchema>;

/** The catalogue as the service answered when this site was built; pages start from it. */
export const buildTimeCatalogs: Record<TollProductCode, VignetteCatalog> = {
  BG: vignetteCatalogSchema.parse(snapshot.BG),
  RO: vignetteCatalogSchema.parse(snapshot.RO),
  POD: vignetteCatalogSchema.parse(snapshot.POD),
};

/** A product is priced per category when it has no `car` category (one list for all otherwise). */
export function isCategoryPriced(catalog: VignetteCatalog | null | undefined): boolean {
  return Boolean(catalog) && !catalog!.vehicle_categories.some((c) => c.code === "car");
}

/** The price rows that apply to a category. */
export function priceRows(catalog: VignetteCatalog | null | undefined, category: string): VignetteDuration[] {
  if (!catalog) return [];
  return isCategoryPriced(catalog) ? (catalog.pricing[category] ?? []) : catalog.durations;
}

/** "7d" when offered, else the first row, else none. */
export function defaultDurationCode(rows: readonly VignetteDuration[]): string {
  return rows.some((r) => r.code === "7d") ? "7d" : (rows[0]?.code ?? "");
}
