import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type StockCountStatus = "draft" | "done" | "cancelled";

export const stockCountStatusLabels: Record<StockCountStatus, string> = {
  draft: "În desfășurare",
  done: "Finalizat",
  cancelled: "Anulat",
};

export interface StockCountLine {
  id: number;
  product_code: string;
  product_name: string;
  unit: string;
  /** The book quantity when the count opened. */
  system_quantity: string | number;
  /** Null until counted. */
  counted_quantity: string | number | null;
}

export interface StockCount {
  id: number;
  number: string;
  count_date: string;
  warehouse_code: string;
  status: StockCountStatus | string;
  items: StockCountLine[];
}

export const stockCountsApi = {
  list: (filters: { limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<StockCount>>(`/inventariere${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<StockCount>(apiPath`/inventariere/${id}`, { expect: { object: { id: "number", number: "text", count_date: "text", warehouse_code: "text" } } }),
  create: (body: { warehouse_id: number; notes: string }) => apiClient.post<{ id: number; number: string }>("/inventariere", body, { queueOffline: true }),
  update: (id: number, body: { items: { item_id: number; counted_quantity: number }[] }) => apiClient.patch<StockCount>(apiPath`/inventariere/${id}`, body, { queueOffline: true }),
  finalize: (id: number) => apiClient.post<unknown>(apiPath`/inventariere/${id}/finalizare`, {}, { queueOffline: true }),
  cancel: (id: number) => apiClient.delete<unknown>(apiPath`/inventariere/${id}`, { queueOffline: true }),
};

// A draft save names the lines it counts by `item_id`; the other lines stay as they are. A
// cancelled count stays listed.
declareRecordReads("/inventariere", { bodyLists: { items: { lines: "item_id" } }, deleteLeaves: { status: "cancelled" } });
