import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export interface GoodsReceiptLine {
  id: number;
  product_name: string;
  product_code: string | null;
  unit: string;
  quantity: string | number;
  unit_price_no_vat: string | number;
  vat_rate: string | number;
  total: string | number;
}

/** A goods receipt note (NIR) as listed. */
export interface GoodsReceipt {
  id: number;
  number: string;
  supplier_name: string;
  accompanying_document: string | null;
  receipt_date: string;
  warehouse_code: string | null;
  total_with_vat: string | number;
  currency: string;
  status: string;
  items: GoodsReceiptLine[];
}

export interface GoodsReceiptLineInput {
  product_name: string;
  product_code: string;
  unit: string;
  quantity: number;
  unit_price_no_vat: number;
  vat_rate: number;
}

export interface GoodsReceiptCreate {
  supplier_id: number;
  receipt_date: string;
  accompanying_document: string;
  warehouse_code: string;
  items: GoodsReceiptLineInput[];
}

export const nirApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<GoodsReceipt>>(`/nir${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: GoodsReceiptCreate) => apiClient.post<{ number: string }>("/nir", body, { queueOffline: true }),
  /** The service reverses the receipt's stock movements. */
  cancel: (id: number) => apiClient.delete<{ message?: string } | undefined>(apiPath`/nir/${id}`, { queueOffline: true }),
};

// A cancelled receipt stays listed, its stock movements reversed.
declareRecordReads("/nir", { deleteLeaves: { status: "cancelled" } });
