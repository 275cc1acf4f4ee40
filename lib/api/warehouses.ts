import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type WarehouseKind = "commerce" | "service" | "logistics";

export const warehouseKindLabels: Record<WarehouseKind, string> = {
  commerce: "Comerț / producție",
  service: "Service / atelier piese",
  logistics: "Logistică / 3PL (marfă clienți)",
};

export interface Warehouse {
  id: number;
  code: string;
  name: string;
  kind: WarehouseKind | string;
  address: string | null;
  is_default: boolean;
  is_active: boolean;
}

export interface WarehouseWrite {
  code: string;
  name: string;
  kind: WarehouseKind;
  address: string;
  is_default: boolean;
}

export const warehousesApi = {
  list: (q = "", kind = "") => apiClient.get<Warehouse[]>(`/gestiuni${buildQueryString({ q, kind })}`, { expect: "list" }),
  create: (body: WarehouseWrite) => apiClient.post<Warehouse>("/gestiuni", body, { queueOffline: true }),
  update: (id: number, body: WarehouseWrite) => apiClient.patch<Warehouse>(apiPath`/gestiuni/${id}`, body, { queueOffline: true }),
  /** Deletes a warehouse without stock history, deactivates one with history. */
  delete: (id: number) => apiClient.delete<{ message?: string }>(apiPath`/gestiuni/${id}`, { queueOffline: true }),
};

// The service deactivates a warehouse with stock history and deletes one without: until it
// answers, the row stays listed, inactive, rather than vanish and maybe come back.
declareRecordReads("/gestiuni", { deleteLeaves: { is_active: false } });
