import snapshot from "./catalog-snapshot.json";
import type { TollProductCode } from "./records";
import { decimal, flag, integer, list, malformedAnswer, record, text } from "./shape";
import { ownEntry } from "@/lib/format/own-key";

export interface VignetteDuration {
  code: string;
  label: string;
  days: number;
  base_price: string;
  service_fee: string;
  stripe_fee: string;
  total_price: string;
}

export interface VignetteCatalog {
  is_active: boolean;
  country_code: string;
  country: string;
  flag: string;
  kind: "vignette" | "bridge";
  requires_vin: boolean;
  currency: string;
  vehicle_categories: { code: string; label: string }[];
  durations: VignetteDuration[];
  pricing: Record<string, VignetteDuration[]>;
  sms_confirmation_enabled: boolean;
  sms_confirmation_fee: string;
  ron_rate: string;
  try_rate: string;
  gbp_rate: string;
}

function parseDuration(value: unknown): VignetteDuration {
  const row = record(value, "durată");
  return {
    code: text(row, "code"),
    label: text(row, "label"),
    days: integer(row, "days"),
    base_price: decimal(row, "base_price"),
    service_fee: decimal(row, "service_fee"),
    stripe_fee: decimal(row, "stripe_fee"),
    total_price: decimal(row, "total_price"),
  };
}

/** Reads a catalogue answer with its defaults; a missing required field refuses it. */
export function parseVignetteCatalog(value: unknown): VignetteCatalog {
  const row = record(value, "catalog");
  const kind = text(row, "kind", "vignette");
  if (kind !== "vignette" && kind !== "bridge") throw malformedAnswer("kind");
  const pricing = row.pricing === undefined ? {} : record(row.pricing, "pricing");
  return {
    is_active: flag(row, "is_active"),
    country_code: text(row, "country_code"),
    country: text(row, "country"),
    flag: text(row, "flag"),
    kind,
    requires_vin: flag(row, "requires_vin", false),
    currency: text(row, "currency"),
    vehicle_categories: list(row.vehicle_categories, "vehicle_categories").map((c) => {
      const category = record(c, "categorie");
      return { code: text(category, "code"), label: text(category, "label") };
    }),
    durations: list(row.durations, "durations").map(parseDuration),
    pricing: Object.fromEntries(Object.entries(pricing).map(([code, rows]) => [code, list(rows, "pricing").map(parseDuration)])),
    sms_confirmation_enabled: flag(row, "sms_confirmation_enabled"),
    sms_confirmation_fee: decimal(row, "sms_confirmation_fee"),
    ron_rate: decimal(row, "ron_rate", "0"),
    try_rate: decimal(row, "try_rate", "0"),
    gbp_rate: decimal(row, "gbp_rate", "0"),
  };
}

/** The catalogue as the service answered when this site was built; pages start from it. */
export const buildTimeCatalogs: Record<TollProductCode, VignetteCatalog> = {
  BG: parseVignetteCatalog(snapshot.BG),
  RO: parseVignetteCatalog(snapshot.RO),
  POD: parseVignetteCatalog(snapshot.POD),
};

/** Whether the product can be bought now: sold, with at least one price row. */
export function isSellable(catalog: VignetteCatalog): boolean {
  return catalog.is_active && (catalog.durations.length > 0 || Object.values(catalog.pricing).some((rows) => rows.length > 0));
}

/** A product is priced per category when it has no `car` category (one list for all otherwise). */
export function isCategoryPriced(catalog: VignetteCatalog | null | undefined): boolean {
  return Boolean(catalog) && !catalog!.vehicle_categories.some((c) => c.code === "car");
}

/** The price rows that apply to a category. */
export function priceRows(catalog: VignetteCatalog | null | undefined, category: string): VignetteDuration[] {
  if (!catalog) return [];
  return isCategoryPriced(catalog) ? (ownEntry(catalog.pricing, category) ?? []) : catalog.durations;
}

/** "7d" when offered, else the first row, else none. */
export function defaultDurationCode(rows: readonly VignetteDuration[]): string {
  return rows.some((r) => r.code === "7d") ? "7d" : (rows[0]?.code ?? "");
}
