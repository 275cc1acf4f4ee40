import { apiClient } from "./client";
import { apiPath } from "./url";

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
  list: () => apiClient.get<PriceList[]>("/liste-preturi"),
  items: (id: number | string) => apiClient.get<PriceListItem[]>(apiPath`/liste-preturi/${id}/items`),
};
