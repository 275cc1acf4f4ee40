import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type QuoteStatus = "draft" | "sent" | "accepted" | "rejected" | "converted";

export interface TransportQuote {
  id: number;
  code: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  distance_est_km: number | null;
  estimated_cost: string;
  offered_price: string;
  margin_pct: number;
  currency: string;
  status: QuoteStatus | string;
}

export interface TransportQuoteCreate {
  code: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  distance_est_km: number | null;
  estimated_cost: number;
  offered_price: number;
  currency: string;
}

export const transportQuotesApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<TransportQuote>>(`/transport/devize${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: TransportQuoteCreate) => apiClient.post<TransportQuote>("/transport/devize", body, { queueOffline: true }),
  update: (id: number, fields: Partial<TransportQuoteCreate> & { status?: QuoteStatus }) => apiClient.patch<TransportQuote>(apiPath`/transport/devize/${id}`, fields, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/transport/devize/${id}`, { queueOffline: true }),
  convert: (id: number) => apiClient.post<{ trip_code: string; trip_id?: number }>(apiPath`/transport/devize/${id}/conversie`, undefined, { queueOffline: false }),
};

export const ORDER_DRAFT_FIELDS = [
  ["client_name", "Client"],
  ["origin_country", "Țară încărcare"],
  ["origin_city", "Oraș încărcare"],
  ["dest_country", "Țară descărcare"],
  ["dest_city", "Oraș descărcare"],
  ["cargo", "Marfă"],
  ["weight_kg", "Greutate (kg)"],
  ["length_m", "Lungime (m)"],
  ["loading_date", "Data încărcare"],
  ["unloading_date", "Data descărcare"],
  ["price", "Preț"],
  ["currency", "Valută"],
  ["reference", "Referință"],
  ["notes", "Observații"],
] as const;

export type OrderDraftField = (typeof ORDER_DRAFT_FIELDS)[number][0];
export type OrderDraft = Partial<Record<OrderDraftField, string | number | null>>;

export const orderIntakeApi = {
  extract: (body: { text: string } | { pdf_base64: string; text: string }) =>
    apiClient.post<{ draft: OrderDraft; model_id: string }>("/transport/order-intake/extract", body, { queueOffline: false }),
};
