import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type TripStatus = "draft" | "planned" | "dispatched" | "in_transit" | "delivered" | "invoiced" | "closed" | "cancelled";

/** A trip as the list returns it. */
export interface Trip {
  id: number;
  code: string;
  status: TripStatus;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  agreed_price: string | null;
  currency: string;
  is_dangerous: boolean;
  vehicle_id: number | null;
  /** "" until the driver answers a dispatched trip. */
  driver_acceptance?: "" | "accepted" | "rejected";
}

export interface TripStop {
  id: number;
  seq: number;
  address: string;
  stop_type: "pickup" | "drop" | string;
  status: "pending" | "arrived" | "done";
}

/** A linked record as the detail shows it: a label and an optional second line. */
export interface EntityRef {
  label: string;
  sub?: string | null;
}

export interface TripCostLine {
  id: number;
  cost_type: string;
  note: string;
  amount: string;
  currency: string;
}

export interface TripDetail extends Trip {
  status_label: string;
  vehicle: EntityRef | null;
  driver: EntityRef | null;
  customer: EntityRef | null;
  shipment: EntityRef | null;
  trailer: EntityRef | null;
  carrier: EntityRef | null;
  source_quote: EntityRef | null;
  invoice: EntityRef | null;
  planned_distance_km: number | null;
  actual_distance_km: number | null;
  planned_start: string | null;
  actual_start: string | null;
  planned_end: string | null;
  actual_end: string | null;
  stops: TripStop[];
  costs: TripCostLine[];
  total_cost: string;
  cmr: Array<{ id: number; label: string; sub?: string | null }>;
  documents: Array<{ id: number; label: string; doc_type: string }>;
  returns: Array<{ id: number; label: string; sub?: string | null }>;
  events_count: number;
}

/** The new-trip body: always all seven keys. */
export interface TripCreate {
  code: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  agreed_price: number | null;
  currency: string;
  is_dangerous: boolean;
}

export interface TripEta {
  has_eta: boolean;
  eta: string | null;
  delayed: boolean;
  distance_km: number | null;
  avg_speed_kph: number | null;
  reason: string;
}

export interface TripEvent {
  id: number;
  event_type: string;
  event_type_label: string;
  created_at: string;
  message: string;
}

export interface TripListFilters {
  q?: string;
  status?: string;
  limit?: number;
  offset?: number;
}

export const tripsApi = {
  list: (filters: TripListFilters = {}) => apiClient.get<ListResponse<Trip>>(`/transport/curse${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: TripCreate) => apiClient.post<Trip>("/transport/curse", body, { queueOffline: true }),
  detail: (id: string | number) => apiClient.get<TripDetail>(apiPath`/transport/curse/${id}/detaliu`, { expect: { object: { status_label: "text", vehicle: "object", driver: "object", customer: "object" } } }),
  dispatch: (id: number, vehicleId: number, driverId: number, note = "") =>
    apiClient.post<Trip>(apiPath`/transport/curse/${id}/dispatch`, { vehicle_id: vehicleId, driver_id: driverId, note }, { queueOffline: true }),
  setStatus: (id: number, status: TripStatus) => apiClient.patch<Trip>(`${apiPath`/transport/curse/${id}/status`}${buildQueryString({ status })}`, undefined, { queueOffline: true }),
  events: (id: number) => apiClient.get<TripEvent[]>(apiPath`/transport/curse/${id}/evenimente`, { expect: "list" }),
  eta: (id: number) => apiClient.get<TripEta>(apiPath`/transport/curse/${id}/eta`, { expect: { object: { has_eta: "flag", eta: "text", delayed: "flag", distance_km: "number" } } }),
};

/** A trip's money as the service computes it. */
export interface TripCosting {
  agreed_price: string | null;
  total_cost: string;
  profit: string | null;
  margin_pct: number | null;
  currency: string;
  costs: Array<TripCostLine & { source: string; fuel_liters: number | null }>;
}

export const tripCostsApi = {
  get: (tripId: number) => apiClient.get<TripCosting>(apiPath`/transport/curse/${tripId}/costuri`, { expect: { object: { agreed_price: "number", total_cost: "number", profit: "text", margin_pct: "number" } } }),
  recompute: (tripId: number) => apiClient.post<TripCosting>(apiPath`/transport/curse/${tripId}/costuri/recalcul`, undefined, { queueOffline: false }),
  addCost: (tripId: number, costType: string, amount: number, note = "") =>
    apiClient.post<unknown>(apiPath`/transport/curse/${tripId}/costuri`, { cost_type: costType, amount, note }, { queueOffline: true }),
  deleteCost: (tripId: number, costId: number) => apiClient.delete<unknown>(apiPath`/transport/curse/${tripId}/costuri/${costId}`, { queueOffline: true }),
  invoice: (tripId: number) => apiClient.post<{ invoice_id?: number; invoice_number: string }>(apiPath`/transport/curse/${tripId}/factura`, undefined, { queueOffline: false }),
  profitability: (group: string) => apiClient.get<unknown>(`/transport/rapoarte/profitabilitate${buildQueryString({ group_by: group })}`),
  getFuelPrice: () => apiClient.get<{ fuel_price_per_liter: number | string | null }>("/transport/modul/pret-combustibil", { expect: { object: { fuel_price_per_liter: "number" } } }),
  setFuelPrice: (price: number) => apiClient.post<unknown>("/transport/modul/pret-combustibil", { fuel_price_per_liter: price }, { queueOffline: true, showsOnRead: true }),
};

export interface RecommendedVehicle {
  id: number;
  plate: string;
  has_adr: boolean;
  capacity_kg: number | null;
  busy: boolean;
  expired_docs: number;
  eligible: boolean;
  reason: string;
  recommended: boolean;
}

export interface RecommendedDriver {
  id: number;
  name: string;
  has_adr: boolean;
  driving_remaining_min: number;
  busy: boolean;
  current_trip: string;
  expired_docs: number;
  eligible: boolean;
  reason: string;
  recommended: boolean;
}

export interface DispatchRecommendations {
  vehicles: RecommendedVehicle[];
  drivers: RecommendedDriver[];
}

export interface DispatchBoard {
  unassigned: Array<{ id: number; code: string; is_dangerous: boolean; origin: string; dest: string; cargo: string }>;
  vehicles: Array<{ id: number; plate: string; busy: boolean; has_adr: boolean; expired_docs: number; current_trip: string }>;
  drivers: Array<{ id: number; name: string; busy: boolean; has_adr: boolean; expired_docs: number; driving_remaining_min: number }>;
}

export interface PreflightResult {
  ok: boolean;
  blocking: string[];
  warnings: string[];
}

export const dispatchApi = {
  board: () => apiClient.get<DispatchBoard>("/transport/dispecerat/board", { expect: { object: { unassigned: "list", vehicles: "list", drivers: "list" } } }),
  preflight: (tripId: number, vehicleId: number, driverId: number) =>
    apiClient.post<PreflightResult>("/transport/dispecerat/verifica", { trip_id: tripId, vehicle_id: vehicleId, driver_id: driverId }, { changesData: false }),
  recommendations: (tripId: number) => apiClient.get<DispatchRecommendations>(apiPath`/transport/dispecerat/recomandari/${tripId}`, { expect: { object: { vehicles: "list", drivers: "list" } } }),
};
