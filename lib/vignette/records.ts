import { ownEntry } from "@/lib/format/own-key";
/** The toll shop's three products, by their upper-case code. */
export type TollProductCode = "BG" | "RO" | "POD";

export const tollShopSlugs: Record<TollProductCode, string> = {
  BG: "bulgaria",
  RO: "romania",
  POD: "trecere-pod",
};

export const DEFAULT_TOLL_SHOP_SLUG = tollShopSlugs.BG;

export function tollShopPath(slug: string = DEFAULT_TOLL_SHOP_SLUG): string {
  return `/${slug}`;
}

/** Product names as the operators see them. */
export const tollProductNames: Record<TollProductCode, string> = {
  BG: "Bulgaria",
  RO: "România",
  POD: "Trecere pod Fetești",
};

/** The operator-side name of a product code; an unknown code is shown as it is. */
export function tollProductName(code: string | null | undefined): string {
  const upper = (code ?? "").toUpperCase();
  return ownEntry(tollProductNames, upper) ?? (code ?? "");
}

export const vignetteOrderStatuses = ["pending", "paid", "emitted", "failed", "refunded", "cancelled"] as const;

export type VignetteOrderStatus = (typeof vignetteOrderStatuses)[number];

export const vignetteOrderStatusBuyerLabels: Record<VignetteOrderStatus, string> = {
  pending: "În așteptarea plății",
  paid: "Se emite",
  emitted: "Activă",
  failed: "Plată eșuată",
  refunded: "Rambursată",
  cancelled: "Anulată",
};

export const vignetteOrderStatusOperatorLabels: Record<VignetteOrderStatus, string> = {
  pending: "În așteptare",
  paid: "De emis",
  emitted: "Emisă",
  failed: "Eșuată",
  refunded: "Rambursată",
  cancelled: "Anulată",
};

export function isVignetteOrderStatus(value: unknown): value is VignetteOrderStatus {
  return typeof value === "string" && (vignetteOrderStatuses as readonly string[]).includes(value);
}

/** The public record of one toll-shop order; every field is text. */
export interface VignetteOrder {
  token: string;
  status: VignetteOrderStatus;
  country_code: string;
  duration_label: string;
  plate_number: string;
  valid_from: string;
  valid_until: string;
  provider_ref: string;
  total_price: string;
  currency: string;
}

const ORDER_FIELDS: (keyof VignetteOrder)[] = ["token", "status", "country_code", "duration_label", "plate_number", "valid_from", "valid_until", "provider_ref", "total_price", "currency"];

export class MalformedVignetteOrder extends Error {
  constructor(reason: string) {
    super(`Comandă invalidă: ${reason}`);
  }
}

/** Reads an order answer, refusing one that lacks a field or has a status outside the six. */
export function parseVignetteOrder(value: unknown): VignetteOrder {
  if (!value || typeof value !== "object") throw new MalformedVignetteOrder("răspuns gol");
  const row = value as Record<string, unknown>;
  for (const field of ORDER_FIELDS) {
    if (typeof row[field] !== "string") throw new MalformedVignetteOrder(`lipsește ${field}`);
  }
  if (!isVignetteOrderStatus(row.status)) throw new MalformedVignetteOrder(`stare necunoscută ${String(row.status)}`);
  const order = {} as Record<string, string>;
  for (const field of ORDER_FIELDS) order[field] = row[field] as string;
  return order as unknown as VignetteOrder;
}
