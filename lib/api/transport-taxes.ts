import { z } from "zod";
import { vignetteOrderStatuses } from "@/lib/vignette/records";
import { malformedAnswer } from "./answer-shape";
import { apiClient } from "./client";
import { buildQueryString, pathSegment } from "./url";

const decimal = z.union([z.string(), z.number()]).transform(String);

export const vignetteCountrySchema = z.object({
  country_code: z.string(),
  country: z.string(),
  flag: z.string(),
  currency: z.string(),
  api_enabled: z.boolean(),
});

export const vignetteCatalogSchema = z.object({
  is_active: z.boolean(),
  api_enabled: z.boolean(),
  country_code: z.string(),
  country: z.string(),
  flag: z.string(),
  currency: z.string(),
  vehicle_categories: z.array(z.object({ code: z.string(), label: z.string() })),
  durations: z.array(
    z.object({ code: z.string(), label: z.string(), days: z.number(), base_price: decimal, service_fee: decimal, stripe_fee: decimal, total_price: decimal }),
  ),
});

export const vignetteOrderAnswerSchema = z.object({
  token: z.string(),
  order_id: z.union([z.string(), z.number()]),
  status: z.enum(vignetteOrderStatuses),
  needs_payment: z.boolean().optional().default(false),
  client_secret: z.string().nullish().transform((v) => v ?? ""),
  publishable_key: z.string().nullish().transform((v) => v ?? ""),
});

const text = z.union([z.string(), z.number()]).nullish().transform((v) => (v == null ? "" : String(v)));

export const vignetteOrderRowSchema = z.object({
  id: text,
  country_code: text,
  duration_label: text,
  plate_number: text,
  status: text,
  provider: text,
  provider_ref: text,
  total_price: text,
  currency: text,
  valid_from: text,
  valid_until: text,
  document_url: text,
  created_at: text,
});

export type VignetteCountry = z.infer<typeof vignetteCountrySchema>;
export type VignetteCatalog = z.infer<typeof vignetteCatalogSchema>;
export type VignetteOrderAnswer = z.infer<typeof vignetteOrderAnswerSchema>;
export type VignetteOrderRow = z.infer<typeof vignetteOrderRowSchema>;

/** A service answer that does not match its record fails like a service error. */
function checked<T>(schema: z.ZodType<T>) {
  return (value: unknown): T => {
    const result = schema.safeParse(value);
    if (!result.success) throw malformedAnswer("vignette");
    return result.data;
  };
}

export const tenantVignettesApi = {
  countries: () => apiClient.get<unknown>("/vignette/tenant/countries").then(checked(z.array(vignetteCountrySchema))),
  catalog: (code: string) => apiClient.get<unknown>(`/vignette/tenant/catalog?country=${encodeURIComponent(code)}`).then(checked(vignetteCatalogSchema)),
  quote: (countryCode: string, durationCode: string, start: string | null) =>
    apiClient.post<unknown>("/vignette/tenant/quote", { country_code: countryCode, duration_code: durationCode, start }, { changesData: false }),
  buy: (body: { country_code: string; duration_code: string; plate_number: string }) =>
    apiClient.post<unknown>("/vignette/tenant/order", { ...body, vehicle_category: "car" }, { queueOffline: false }).then(checked(vignetteOrderAnswerSchema)),
  confirm: (token: string, paymentIntentId: string) =>
    apiClient.post<unknown>(`/vignette/tenant/order/${pathSegment(token)}/confirm`, { payment_intent_id: paymentIntentId }, { queueOffline: false }).then(checked(vignetteOrderAnswerSchema)),
  orders: () => apiClient.get<unknown>("/vignette/tenant/orders").then(checked(z.array(vignetteOrderRowSchema))),
};

export interface TollCatalog {
  countries: Array<{
    country_code: string;
    country: string;
    name: string;
    flag: string;
    currency: string;
    durations: Array<{ code: string; label: string; total_price: string }>;
  }>;
  is_demo: boolean;
  markup_pct: string | number;
}

export interface TollQuote {
  base_price: string;
  markup_amount: string;
  total_price: string;
  currency: string;
  valid_from: string;
  valid_until: string;
}

export interface TollOrder {
  id: number;
  created_at: string;
  country_code: string;
  product_type: string;
  duration_label: string;
  plate_number: string;
  provider_ref: string;
  is_demo: boolean;
  valid_until: string | null;
  total_price: string;
  currency: string;
}

export type TollBuy = { country_code: string; duration_code: string } & ({ vehicle_id: number } | { plate_number: string });

export const tollsApi = {
  catalog: () => apiClient.get<TollCatalog>("/transport/taxe/catalog", { expect: { object: { countries: "list", is_demo: "flag", markup_pct: "number" } } }),
  quote: (countryCode: string, durationCode: string) => apiClient.post<TollQuote>("/transport/taxe/oferta", { country_code: countryCode, duration_code: durationCode }, { changesData: false }),
  buy: (body: TollBuy) => apiClient.post<TollOrder>("/transport/taxe/cumpara", body, { queueOffline: false }),
  orders: (vehicleId?: number) => apiClient.get<TollOrder[]>(`/transport/taxe/comenzi${buildQueryString({ vehicle_id: vehicleId })}`, { expect: "list" }),
};
