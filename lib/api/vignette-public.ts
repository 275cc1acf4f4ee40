import { z } from "zod";
import { vignetteCatalogSchema, type VignetteCatalog } from "@/lib/vignette/catalog";
import { parseVignetteOrder, type VignetteOrder } from "@/lib/vignette/records";
import { ApiError } from "./api-error";
import { apiClient } from "./client";
import { buildQueryString, pathSegment } from "./url";

const PUBLIC = { skipAuth: true } as const;
const BASE = "/public/vignette";

/** An answer that is not of the promised shape fails the call like a refusal. */
function malformed(reason: string): ApiError {
  return new ApiError(502, "malformed_answer", `Răspuns neașteptat de la serviciu (${reason}).`, false);
}

function parse<T>(schema: z.ZodType<T>, value: unknown, what: string): T {
  const result = schema.safeParse(value);
  if (!result.success) throw malformed(what);
  return result.data;
}

function order(value: unknown): VignetteOrder {
  try {
    return parseVignetteOrder(value);
  } catch (error) {
    throw malformed(error instanceof Error ? error.message : "comandă");
  }
}

const product = (code?: string | null) => pathSegment((code || "bg").toLowerCase());

export interface TollTracking {
  fbp: string;
  fbc: string;
  ttp: string;
  ttclid: string;
}

export interface VignetteOrderRequest {
  duration_code: string;
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  vin: string;
  buyer_email: string;
  buyer_phone: string;
  sms_confirmation: boolean;
  start: string;
  locale: string;
  tracking: TollTracking;
}

export interface VignetteBundleItem {
  country_code: string;
  duration_code: string;
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  vin?: string;
  start: string | null;
}

export interface VignetteBundleRequest {
  items: VignetteBundleItem[];
  buyer_email: string;
  buyer_phone: string;
  locale: string;
  sms_confirmation?: boolean;
  tracking?: TollTracking;
}

const productEntrySchema = z.object({ country_code: z.string(), name: z.string(), flag: z.string(), slug: z.string(), kind: z.string() });
export type TollProductEntry = z.infer<typeof productEntrySchema>;

const marketingSchema = z.object({ fb_enabled: z.boolean(), fb_pixel_id: z.string(), tiktok_enabled: z.boolean(), tiktok_pixel_id: z.string() });
export type TollMarketing = z.infer<typeof marketingSchema>;

const orderCreatedSchema = z.object({ token: z.string(), client_secret: z.string(), publishable_key: z.string() });
export type VignetteOrderCreated = z.infer<typeof orderCreatedSchema>;

const bundleCreatedSchema = z.object({ bundle_id: z.union([z.string(), z.number()]).transform(String), client_secret: z.string(), publishable_key: z.string() });
export type VignetteBundleCreated = z.infer<typeof bundleCreatedSchema>;

const repaySchema = z.object({ token: z.string(), checkout_url: z.string() });
export type VignetteRepay = z.infer<typeof repaySchema>;

const text = z.string().default("");
const plateStatusSchema = z.object({
  found: z.boolean().default(false),
  active: z.boolean().default(false),
  status: text,
  valid_from: text,
  valid_until: text,
  country_code: text,
  duration_label: text,
  document_url: text,
  other_countries: z
    .array(z.object({ country_code: text, country_name: text, slug: text, active: z.boolean().default(false), valid_until: text }))
    .default([]),
});
export type PlateStatus = z.infer<typeof plateStatusSchema>;

const meSchema = z.object({ email: z.string().nullable().transform((v) => v ?? ""), phone: z.string().nullable().transform((v) => v ?? "") });
export type TollAccount = z.infer<typeof meSchema>;

export interface AccountVignetteOrder extends VignetteOrder {
  document_url: string;
  created_at: string;
}

function accountOrder(value: unknown): AccountVignetteOrder {
  const base = order(value);
  const row = value as Record<string, unknown>;
  if (typeof row.document_url !== "string" || typeof row.created_at !== "string") throw malformed("comandă");
  return { ...base, document_url: row.document_url, created_at: row.created_at };
}

export const vignettePublicApi = {
  marketing: async (): Promise<TollMarketing> => parse(marketingSchema, await apiClient.get(`${BASE}/marketing`, PUBLIC), "setări"),
  products: async (): Promise<TollProductEntry[]> => parse(z.array(productEntrySchema), await apiClient.get(`${BASE}/products`, PUBLIC), "produse"),
  catalog: async (code?: string): Promise<VignetteCatalog> =>
    parse(vignetteCatalogSchema, await apiClient.get(`${BASE}/${product(code)}/catalog`, PUBLIC), "catalog"),
  createOrder: async (body: VignetteOrderRequest, code?: string): Promise<VignetteOrderCreated> =>
    parse(orderCreatedSchema, await apiClient.post(`${BASE}/${product(code)}/order`, body, PUBLIC), "comandă"),
  confirmPayment: (token: string, paymentIntentId: string, code?: string) =>
    apiClient.post(`${BASE}/${product(code)}/order/${pathSegment(token)}/confirm`, { payment_intent_id: paymentIntentId }, PUBLIC),
  orderStatus: async (token: string, code?: string): Promise<VignetteOrder> =>
    order(await apiClient.get(`${BASE}/${product(code)}/order/${pathSegment(token)}`, PUBLIC)),
  createBundle: async (body: VignetteBundleRequest): Promise<VignetteBundleCreated> =>
    parse(bundleCreatedSchema, await apiClient.post(`${BASE}/bundle`, body, PUBLIC), "pachet"),
  confirmBundle: (bundleId: string, paymentIntentId: string) =>
    apiClient.post(`${BASE}/bundle/${pathSegment(bundleId)}/confirm`, { payment_intent_id: paymentIntentId }, PUBLIC),
  vinLookup: async (plate: string, plateCountry: string, code = "ro"): Promise<string> => {
    const answer = await apiClient.get<{ vin?: unknown }>(`${BASE}/${product(code)}/vin${buildQueryString({ plate, plate_country: plateCountry })}`, PUBLIC);
    return typeof answer?.vin === "string" ? answer.vin : "";
  },
  repay: async (token: string, code?: string): Promise<VignetteRepay> =>
    parse(repaySchema, await apiClient.post(`${BASE}/${product(code)}/order/${pathSegment(token)}/repay`, {}, PUBLIC), "plată"),
  support: (body: { message: string; contact: string; plate: string; topic: string }, code?: string) =>
    apiClient.post(`${BASE}/${product(code)}/support`, body, PUBLIC),
  plateStatus: async (plate: string, code?: string, plateCountry?: string): Promise<PlateStatus> =>
    parse(
      plateStatusSchema,
      await apiClient.get(`${BASE}/${product(code)}/plate-status${buildQueryString({ plate, plate_country: plateCountry })}`, PUBLIC),
      "stare număr",
    ),
};

export const vignetteAccountApi = {
  requestCode: async (contact: string): Promise<{ channel: string }> => {
    const answer = await apiClient.post<{ channel?: unknown }>(`${BASE}/account/request-code`, { contact }, PUBLIC);
    return { channel: typeof answer?.channel === "string" ? answer.channel : "" };
  },
  verifyCode: (contact: string, code: string) => apiClient.post(`${BASE}/account/verify-code`, { contact, code }, PUBLIC),
  me: async (): Promise<TollAccount> => parse(meSchema, await apiClient.get(`${BASE}/account/me`, PUBLIC), "cont"),
  logout: () => apiClient.post(`${BASE}/account/logout`, {}, PUBLIC),
  claim: (token: string) => apiClient.post(`${BASE}/account/claim`, { token }, PUBLIC),
  orders: async (): Promise<AccountVignetteOrder[]> => {
    const answer = await apiClient.get(`${BASE}/account/orders`, PUBLIC);
    if (!Array.isArray(answer)) throw malformed("comenzi");
    return answer.map(accountOrder);
  },
};
