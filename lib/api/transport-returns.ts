import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type ReturnStatus = "pending" | "approved" | "in_transit" | "received" | "cancelled";

export interface TransportReturn {
  id: number;
  code: string;
  trip_id: number | null;
  trip_code: string | null;
  reason: string;
  status: ReturnStatus | string;
}

export const transportReturnsApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<TransportReturn>>(`/transport/retururi${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: { code: string; trip_id: number | null; reason: string }) => apiClient.post<TransportReturn>("/transport/retururi", body, { queueOffline: true }),
  setStatus: (id: number, status: string) => apiClient.patch<TransportReturn>(`${apiPath`/transport/retururi/${id}/status`}${buildQueryString({ status })}`, undefined, { queueOffline: true }),
};
