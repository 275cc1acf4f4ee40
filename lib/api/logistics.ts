import { apiClient } from "./client";
import { buildQueryString } from "./url";

/** A reception into, or a delivery out of, a logistics warehouse of a customer's goods. */
export interface LogisticsMove {
  owner_id: number;
  warehouse_id: number;
  reference: string;
  lines: { product_id: number; quantity: number; unit_price: number }[];
}

export interface OwnerSummary {
  owner_id: number;
  owner_name: string;
  sku_count: number;
  total_quantity: string | number;
}

export interface OwnerStock {
  owner_id: number;
  owner_name: string;
  product_id: number;
  product_name: string;
  product_code: string;
  warehouse_id: number;
  warehouse_code: string;
  quantity: string | number;
}

export const logisticsApi = {
  receive: (body: LogisticsMove) => apiClient.post<unknown>("/logistica/receptie", body, { queueOffline: true }),
  deliver: (body: LogisticsMove) => apiClient.post<unknown>("/logistica/livrare", body, { queueOffline: true }),
  clientStock: (ownerId?: number | null, warehouseId?: number | null) =>
    apiClient.get<OwnerStock[]>(`/logistica/stoc-clienti${buildQueryString({ owner_id: ownerId, warehouse_id: warehouseId })}`, { expect: "list" }),
  clientSummary: (warehouseId?: number | null) => apiClient.get<OwnerSummary[]>(`/logistica/sumar-clienti${buildQueryString({ warehouse_id: warehouseId })}`, { expect: "list" }),
};
