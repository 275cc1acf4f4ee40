import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export interface CmrNote {
  id: number;
  cmr_number: string;
  status: string;
  sender_name: string;
  sender_address: string;
  consignee_name: string;
  consignee_address: string;
  place_taking_over: string;
  date_taking_over: string;
  place_delivery: string;
  carrier_name: string;
  carrier_address: string;
  vehicle_plate: string;
  driver_name: string;
  goods_description: string;
  packages_count: number | null;
  gross_weight_kg: number | null;
  instructions: string;
}

export const cmrStatusLabels: Record<string, string> = { draft: "Ciornă", issued: "Emis", signed: "Semnat" };

export const cmrApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<CmrNote>>(`/transport/cmr${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<CmrNote>(apiPath`/transport/cmr/${id}`, { expect: { object: { id: "number", cmr_number: "text", status: "text", sender_name: "text" } } }),
  update: (id: number, body: Partial<CmrNote>) => apiClient.patch<CmrNote>(apiPath`/transport/cmr/${id}`, body, { queueOffline: true }),
  generate: (tripId: number) => apiClient.post<CmrNote>(apiPath`/transport/cmr/genereaza/${tripId}`, undefined, { queueOffline: false }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/transport/cmr/${id}`, { queueOffline: true }),
};
