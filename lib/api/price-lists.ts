import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export interface PriceList {
  id: number;
  name: string;
  /** Number of priced products. */
  items?: number;
}

export interface PriceListItem {
  product_id: number;
  product?: string;
  price: number | string;
}

export const priceListsApi = {
  list: () => apiClient.get<PriceList[]>("/liste-preturi", { expect: "list" }),
  create: (body: { name: string }) => apiClient.post<PriceList>("/liste-preturi", body, { queueOffline: true }),
  items: (id: number | string) => apiClient.get<PriceListItem[]>(apiPath`/liste-preturi/${id}/items`, { expect: "list" }),
  setItem: (id: number | string, product_id: number, price: number) =>
    apiClient.post<PriceListItem>(apiPath`/liste-preturi/${id}/items`, { product_id, price }, { queueOffline: true }),
  /** The customer's list price of a product, else its standard price. */
  priceFor: (product_id: number, client_id?: number) =>
    apiClient.get<{ price: number | string; source?: string }>(`/liste-preturi/pret${buildQueryString({ product_id, client_id })}`, { expect: { object: { price: "number" } } }),
};
