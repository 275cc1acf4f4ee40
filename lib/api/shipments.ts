import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type ShipmentStatus = "open" | "consolidated" | "in_transit" | "delivered" | "closed" | "cancelled";

export interface ShipmentLine {
  id: number;
  description: string;
  weight_kg: number;
  pallets: number;
}

export interface Shipment {
  id: number;
  code: string;
  status: ShipmentStatus | string;
  notes: string;
  total_weight_kg: number;
  total_pallets: number;
  trip_codes: string[];
  lines: ShipmentLine[];
  costing: { total_trip_cost: string; cost_per_ton: string | null; cost_per_pallet: string | null; currency: string };
}

export type PickStatus = "pending" | "picked" | "packed" | "shipped" | "cancelled";

export interface PickTask {
  id: number;
  product_code: string;
  product_name: string;
  warehouse_code: string;
  quantity: number;
  available_qty: number;
  status: PickStatus | string;
}

export const shipmentsApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<Shipment>>(`/transport/expeditii${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<Shipment>(apiPath`/transport/expeditii/${id}`, { expect: { object: { id: "number", code: "text", status: "text", notes: "text" } } }),
  create: (body: { code: string; notes: string }) => apiClient.post<Shipment>("/transport/expeditii", body, { queueOffline: true }),
  update: (id: number, fields: Partial<Pick<Shipment, "code" | "notes">>) => apiClient.patch<Shipment>(apiPath`/transport/expeditii/${id}`, fields, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/transport/expeditii/${id}`, { queueOffline: true }),
  addLine: (id: number, line: { description: string; weight_kg: number; pallets: number }) => apiClient.post<unknown>(apiPath`/transport/expeditii/${id}/linii`, line, { queueOffline: true }),
  deleteLine: (id: number, lineId: number) => apiClient.delete<unknown>(apiPath`/transport/expeditii/${id}/linii/${lineId}`, { queueOffline: true }),
  attachTrip: (id: number, tripId: number) => apiClient.post<unknown>(apiPath`/transport/expeditii/${id}/curse`, { trip_id: tripId }, { queueOffline: true }),
  detachTrip: (id: number, tripId: number) => apiClient.delete<unknown>(apiPath`/transport/expeditii/${id}/curse/${tripId}`, { queueOffline: true }),
};

export const pickTasksApi = {
  list: (shipmentId: number) => apiClient.get<PickTask[]>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks`, { expect: "list" }),
  create: (shipmentId: number, body: { product_id: number; warehouse_id: number; quantity: number }) =>
    apiClient.post<PickTask>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks`, body, { queueOffline: true }),
  remove: (shipmentId: number, taskId: number) => apiClient.delete<unknown>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks/${taskId}`, { queueOffline: true }),
  pick: (shipmentId: number, taskId: number) => apiClient.post<PickTask>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks/${taskId}/pick`, {}, { queueOffline: true }),
  pack: (shipmentId: number, taskId: number) => apiClient.post<PickTask>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks/${taskId}/pack`, {}, { queueOffline: true }),
  ship: (shipmentId: number, taskId: number, tripId: number | null) =>
    apiClient.post<PickTask>(apiPath`/transport/expeditii/${shipmentId}/pick-tasks/${taskId}/ship`, { trip_id: tripId }, { queueOffline: true }),
};
