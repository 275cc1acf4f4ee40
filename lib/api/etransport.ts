import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type ETransportOperation = "domestic" | "intra_eu_out" | "intra_eu_in" | "import" | "export" | "other";
export type ETransportStatus = "draft" | "pending" | "submitted" | "rejected" | "cancelled" | "expired";

export const eTransportOperationLabels: Record<ETransportOperation, string> = {
  domestic: "Intern (RO → RO)",
  intra_eu_out: "Intracomunitar — livrare",
  intra_eu_in: "Intracomunitar — achiziție",
  import: "Import (non-UE → RO)",
  export: "Export (RO → non-UE)",
  other: "Altă operațiune",
};

export const eTransportStatusLabels: Record<ETransportStatus, string> = {
  draft: "Ciornă",
  pending: "În așteptare ANAF",
  submitted: "Trimis (UIT primit)",
  rejected: "Respins ANAF",
  cancelled: "Anulat",
  expired: "Expirat",
};

export interface ETransportGoodsLine {
  nc_code?: string;
  product_name: string;
  quantity: number;
  unit: string;
  unit_value: number;
  weight_kg: number;
}

export interface ETransportWrite {
  operation_type: ETransportOperation;
  transport_date: string;
  estimated_arrival_date?: string;
  pickup_address: string;
  delivery_address: string;
  pickup_country: string;
  delivery_country: string;
  vehicle_plate: string;
  trailer_plate?: string;
  driver_name: string;
  driver_cnp?: string;
  goods_currency: string;
  goods: ETransportGoodsLine[];
}

export interface ETransportDeclaration {
  id: number;
  internal_number: string;
  uit_code?: string | null;
  operation_type: string;
  vehicle_plate?: string | null;
  pickup_country: string;
  delivery_country: string;
  goods_weight_kg: string;
  transport_date: string;
  status: string;
}

export const eTransportApi = {
  list: (filters: { status?: string; q?: string; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<ETransportDeclaration>>(`/etransport${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<ETransportDeclaration>(apiPath`/etransport/${id}`, { expect: { object: { id: "number", internal_number: "text", operation_type: "text", pickup_country: "text" } } }),
  create: (body: ETransportWrite) => apiClient.post<ETransportDeclaration>("/etransport", body, { queueOffline: true }),
  submit: (id: number) => apiClient.post<{ message: string }>(apiPath`/etransport/${id}/submit`, undefined, { queueOffline: false }),
  validate: (id: number) => apiClient.get<unknown>(apiPath`/etransport/${id}/valideaza`),
  cancel: (id: number) => apiClient.delete<unknown>(apiPath`/etransport/${id}`, { queueOffline: true }),
};

// A cancelled declaration stays listed, "Anulat".
declareRecordReads("/etransport", { deleteLeaves: { status: "cancelled" } });
