import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

/** An outside carrier trips are subcontracted to. */
export interface Carrier {
  id: number;
  name: string;
  cui: string;
  contact_name: string;
  phone: string;
  email: string;
  rating: number | null;
  fleet_size: number | null;
}

export interface CarrierCreate {
  name: string;
  cui: string;
  contact_name: string;
  phone: string;
  email: string;
  rating: number | null;
}

export type CarrierRateType = "per_km" | "per_trip" | "per_ton";

export interface CarrierRate {
  id: number;
  name: string;
  rate_type: CarrierRateType | string;
  amount: string;
  currency: string;
}

export interface CarrierComparisonRow {
  carrier_id: number;
  carrier_name: string;
  rate_name: string;
  estimated_cost: string;
  currency: string;
}

export interface CarrierPerformanceRow {
  carrier_id: number;
  carrier_name: string;
  rating: number | null;
  trips_completed: number;
  on_time_pct: number | null;
  pod_rate_pct: number | null;
  avg_cost_per_km: string | number | null;
  incidents: number;
}

export interface CarrierStats {
  trips_total: number;
  trips_delivered: number;
  on_time_pct: number | null;
  total_cost: string;
  currency: string;
}

export const carriersApi = {
  list: (filters: { q?: string; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<Carrier>>(`/transport/transportatori${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: CarrierCreate) => apiClient.post<Carrier>("/transport/transportatori", body, { queueOffline: true }),
  update: (id: number, body: Partial<CarrierCreate>) => apiClient.patch<Carrier>(apiPath`/transport/transportatori/${id}`, body, { queueOffline: true }),
  /** Deactivates the carrier. */
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/transport/transportatori/${id}`, { queueOffline: true }),
  rates: (id: number) => apiClient.get<CarrierRate[]>(apiPath`/transport/transportatori/${id}/tarife`, { expect: "list" }),
  addRate: (id: number, body: { name: string; rate_type: string; amount: number }) =>
    apiClient.post<CarrierRate>(apiPath`/transport/transportatori/${id}/tarife`, body, { queueOffline: true }),
  deleteRate: (rateId: number) => apiClient.delete<unknown>(apiPath`/transport/transportatori/tarife/${rateId}`, { queueOffline: true }),
  compare: (distanceKm: number, weightTon = 0) =>
    apiClient.get<CarrierComparisonRow[]>(`/transport/transportatori/comparare?distance_km=${distanceKm}&weight_ton=${weightTon}`, { expect: "list" }),
  stats: (id: number) => apiClient.get<CarrierStats>(apiPath`/transport/transportatori/${id}/stats`, { expect: { object: { trips_total: "number", trips_delivered: "number", on_time_pct: "number", total_cost: "number" } } }),
  subcontract: (tripId: number, carrierId: number, cost: number) =>
    apiClient.post<unknown>(apiPath`/transport/transportatori/curse/${tripId}/subcontracteaza`, { carrier_id: carrierId, carrier_cost: cost }, { queueOffline: true }),
  performance: () => apiClient.get<CarrierPerformanceRow[]>("/transport/transportatori/performanta", { expect: "list" }),
  recomputeKpi: () => apiClient.post<{ carriers_updated: number }>("/transport/transportatori/recalculeaza-kpi", {}, { queueOffline: false }),
};

// A deleted carrier is only deactivated, and the list holds the active ones.
declareRecordReads("/transport/transportatori", { deleteLeaves: { is_active: false }, deleteUnlisted: ["/transport/transportatori"] });
