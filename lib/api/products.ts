import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

/** A catalogue entry as the document form suggests it. */
export interface ProductSuggestion {
  id: number;
  name: string;
  description?: string | null;
  unit?: string | null;
  vat_rate?: number | null;
  is_service?: boolean;
  selling_price_no_vat?: number | string | null;
}

export type ProductKind = "goods" | "spare_part";

/** A good or a service of the catalogue. Numbers may arrive as decimal strings. */
export interface Product extends ProductSuggestion {
  code: string;
  is_service: boolean;
  is_manufactured?: boolean;
  kind?: ProductKind | string;
  unit?: string | null;
  weight_net_g?: number | string | null;
  purchase_price?: number | string | null;
  selling_price_no_vat?: number | string | null;
  vat_rate?: number | null;
  stock_min?: number | string | null;
  barcode?: string | null;
  kcal_100g?: number | string | null;
  protein_100g?: number | string | null;
  carbs_100g?: number | string | null;
  fat_100g?: number | string | null;
  /** Comma-separated codes. */
  allergens?: string | null;
  currency?: string | null;
  total_stock?: number | string | null;
  is_active?: boolean;
}

/** The catalogue form's body: every field, always. */
export interface ProductWrite {
  code: string;
  name: string;
  is_service: boolean;
  is_manufactured: boolean;
  kind: ProductKind;
  unit: string;
  weight_net_g: number;
  purchase_price: number;
  selling_price_no_vat: number;
  vat_rate: number;
  stock_min: number;
  barcode: string;
  kcal_100g: number;
  protein_100g: number;
  carbs_100g: number;
  fat_100g: number;
  allergens: string;
}

export interface ProductListFilters {
  q?: string;
  is_service?: boolean | null;
  kind?: ProductKind | null;
  limit?: number;
  offset?: number;
}

export interface SgrReport {
  total_guarantee: string | number;
  total_quantity: string | number;
  guarantee_per_unit: string | number;
  rows: { product_id: number; name: string; quantity: string | number; guarantee_total: string | number }[];
}

export interface ReplenishmentReport {
  count: number;
  total_estimated_cost: string | number;
  rows: {
    product_id: number;
    code: string;
    name: string;
    current_stock: string | number;
    stock_min: string | number;
    stock_max: string | number;
    suggested_qty: string | number;
    unit: string;
    estimated_cost: string | number;
  }[];
}

export const productsApi = {
  /** Filters that are neither null nor empty; a false `is_service` goes as "false". */
  list: (filters: ProductListFilters = {}) => apiClient.get<ListResponse<Product>>(`/produse${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: ProductWrite) => apiClient.post<Product>("/produse", body, { queueOffline: true }),
  update: (id: number, body: ProductWrite) => apiClient.patch<Product>(apiPath`/produse/${id}`, body, { queueOffline: true }),
  deactivate: (id: number) => apiClient.delete<unknown>(apiPath`/produse/${id}`, { queueOffline: true }),
  sgrReport: (from: string, to: string) => apiClient.get<SgrReport>(`/produse/sgr-report${buildQueryString({ date_from: from, date_to: to })}`, { expect: { object: { total_guarantee: "number", total_quantity: "number", guarantee_per_unit: "number", rows: "list" } } }),
  replenishment: (warehouseId?: number | null) =>
    apiClient.get<ReplenishmentReport>(`/produse/aprovizionare${buildQueryString({ warehouse_id: warehouseId })}`, { expect: { object: { count: "number", total_estimated_cost: "number", rows: "list" } } }),
};

// A deleted product is only deactivated: its stock history stays, and the catalogue lists it inactive.
declareRecordReads("/produse", { deleteLeaves: { is_active: false } });
