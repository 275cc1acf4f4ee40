import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

/** A freight exchange the company can connect to. */
export interface FreightExchange {
  provider: string;
  display_name: string;
  connected: boolean;
  country_focus: string;
  description: string;
  website: string;
  /** Credential name → its label. */
  credential_fields: Record<string, string>;
}

export type FreightOfferStatus = "draft" | "published" | "matched" | "withdrawn";

export interface FreightOffer {
  id: number;
  code: string;
  trip_id: number | null;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  weight_kg: number | null;
  price: string | number | null;
  currency: string;
  status: FreightOfferStatus | string;
  published_to: Array<{ provider: string }>;
}

export interface FreightOfferCreate {
  code: string;
  trip_id?: number | null;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  weight_kg?: number | null;
  price: number | null;
  currency: string;
}

export interface ExternalFreightOffer {
  external_ref: string;
  origin_country: string;
  origin_city: string;
  dest_country: string;
  dest_city: string;
  cargo: string;
  weight_kg: number | null;
  price: string | number | null;
  currency: string;
  loading_date: string | null;
  source_display_name: string;
}

export const freightExchangesApi = {
  listIntegrations: () => apiClient.get<FreightExchange[]>("/transport/burse/integrari", { expect: "list" }),
  connect: (provider: string, credentials: Record<string, string>) =>
    apiClient.post<unknown>(apiPath`/transport/burse/integrari/${provider}/conecteaza`, { credentials }, { queueOffline: false }),
  disconnect: (provider: string) => apiClient.delete<unknown>(apiPath`/transport/burse/integrari/${provider}`, { queueOffline: true }),
  listOffers: (status?: string) => apiClient.get<FreightOffer[]>(`/transport/burse/oferte${buildQueryString({ status })}`, { expect: "list" }),
  createOffer: (offer: FreightOfferCreate) => apiClient.post<FreightOffer>("/transport/burse/oferte", offer, { queueOffline: true }),
  publishOffer: (id: number, providers: string[] = []) => apiClient.post<FreightOffer>(apiPath`/transport/burse/oferte/${id}/publica`, { providers }, { queueOffline: true }),
  withdrawOffer: (id: number) => apiClient.post<FreightOffer>(apiPath`/transport/burse/oferte/${id}/retrage`, {}, { queueOffline: true }),
  deleteOffer: (id: number) => apiClient.delete<unknown>(apiPath`/transport/burse/oferte/${id}`, { queueOffline: true }),
  listExternal: (originCountry?: string) =>
    apiClient.get<ExternalFreightOffer[]>(`/transport/burse/externe${buildQueryString({ origin_country: originCountry })}`, { expect: "list" }),
};
