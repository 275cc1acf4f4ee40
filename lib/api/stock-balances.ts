import { apiClient } from "./client";
import { buildQueryString } from "./url";

/** What one warehouse holds of one product. */
export interface StockBalance {
  product_id: number;
  warehouse_id: number;
  warehouse_code: string;
  product_code: string;
  product_name: string;
  quantity: string | number;
  avg_purchase_price: string | number;
}

/** The units of measure in their groups, in order. */
export interface StockUnits {
  units: { key?: string; label?: string; units: string[] }[];
}

export const stockBalancesApi = {
  balances: (filters: { warehouse_id?: number | null; q?: string } = {}) =>
    apiClient.get<StockBalance[]>(`/stoc/balante${buildQueryString(filters)}`, { expect: "list" }),
  units: () => apiClient.get<StockUnits>("/stoc/unitati", { expect: { object: { units: "list" } } }),
};
