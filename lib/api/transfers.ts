import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildQueryString } from "./url";

export interface StockTransfer {
  id: number;
  number: string;
  transfer_date: string;
  from_warehouse_code: string;
  to_warehouse_code: string;
  items: { product_id: number; quantity: number | string; product_name?: string }[];
  status: string;
}

export interface StockTransferCreate {
  from_warehouse_id: number;
  to_warehouse_id: number;
  transfer_date: string;
  notes: string;
  items: { product_id: number; quantity: number }[];
}

export const transfersApi = {
  list: (filters: { limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<StockTransfer>>(`/transferuri${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: StockTransferCreate) => apiClient.post<{ number: string }>("/transferuri", body, { queueOffline: true }),
};
