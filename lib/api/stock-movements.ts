import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildQueryString } from "./url";

export type StockMovementType =
  | "purchase_in"
  | "sale_out"
  | "transfer_in"
  | "transfer_out"
  | "adjustment_in"
  | "adjustment_out"
  | "production_in"
  | "production_out";

/** The movement types in the order of the type filter, with its labels. */
export const stockMovementTypeLabels: Record<StockMovementType, string> = {
  purchase_in: "Intrare achiziție",
  sale_out: "Ieșire vânzare",
  transfer_in: "Transfer intrare",
  transfer_out: "Transfer ieșire",
  adjustment_in: "Ajustare intrare",
  adjustment_out: "Ajustare ieșire",
  production_in: "Producție finalizată",
  production_out: "Consum producție",
};

/** One line of the stock ledger; `quantity` is signed, negative for exits. */
export interface StockMovement {
  id: number;
  movement_date: string;
  movement_type: StockMovementType | string;
  /** The service's own label, shown on the badge. */
  movement_type_label: string;
  product_code: string;
  product_name: string;
  warehouse_code: string;
  quantity: string | number;
  unit_price: string | number;
  reference: string | null;
}

export interface StockAlert {
  product_id: number;
  product_code: string;
  product_name: string;
  total_stock: string | number;
  stock_min: string | number;
  unit: string;
}

export interface StockValuation {
  warehouses: { warehouse_id: number; warehouse_code: string; warehouse_name: string; total_value: string | number }[];
  grand_total: string | number;
}

export interface StockAdjustment {
  product_id: number;
  warehouse_id: number;
  /** Positive for an entry, negative for an exit. */
  delta: number;
  /** Entries only; 0 for exits. */
  unit_price: number;
  reason: string;
}

export interface ConsumptionNote {
  warehouse_id: number;
  items: { product_id: number; quantity: number }[];
  notes?: string;
}

export interface StockMovementFilters {
  product_id?: number | null;
  warehouse_id?: number | null;
  movement_type?: string;
  limit?: number;
  offset?: number;
}

export const stockMovementsApi = {
  movements: (filters: StockMovementFilters = {}) => apiClient.get<ListResponse<StockMovement>>(`/stoc/miscari${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  alerts: () => apiClient.get<StockAlert[]>("/stoc/alerte", { expect: "list" }),
  valuation: () => apiClient.get<StockValuation>("/stoc/valoare", { expect: { object: { warehouses: "list", grand_total: "number" } } }),
  issue: (body: ConsumptionNote) => apiClient.post<{ number: string }>("/stoc/bon-consum", body, { queueOffline: false }),
  adjust: (body: StockAdjustment) => apiClient.post<unknown>("/stoc/ajustare", body, { queueOffline: true }),
};
