import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type VehicleType = "truck" | "tractor" | "trailer" | "van" | "other";
export type FuelType = "diesel" | "petrol" | "lng" | "electric" | "hybrid" | "other";

export interface Vehicle {
  id: number;
  plate_number: string;
  vin: string;
  vehicle_type: VehicleType | string;
  make: string;
  model: string;
  fuel_type: FuelType | string;
  euro_class: string;
  has_adr: boolean;
  notes: string;
  is_active: boolean;
}

export type VehicleWrite = Omit<Vehicle, "id" | "is_active">;
/** Tracking is switched on only when the vehicle is created. */
export type VehicleCreate = VehicleWrite & { gps_tracking_active: boolean };

export interface VehicleDetail extends Vehicle {
  odometer_km: number;
  total_maintenance_cost: string;
  trips: Array<{ id: number; code: string; route: string; status: string }>;
  documents: Array<{ id: number; label: string; valid_until: string; days_left: number }>;
  maintenance: Array<{ id: number; maintenance_type: string; performed_at: string; total_cost: string }>;
}

export interface VehicleCostSummary {
  grand_total: string;
  cost_per_km: string | null;
  currency: string;
  by_category: Array<{ label: string; amount: string }>;
  distance_km: number;
}

export interface VehicleExpense {
  id: number;
  vehicle_id: number;
  category: string;
  amount: string;
  currency: string;
  description: string;
  supplier_name: string;
  expense_date: string;
}

export interface VehicleExpenseCreate {
  vehicle_id: number;
  category: string;
  amount: number;
  description: string;
  supplier_name?: string;
  expense_date?: string;
}

export interface ComplianceDocCreate {
  compliance_type: string;
  vehicle_id: number;
  valid_until: string;
  cost: number;
  document_ref?: string;
}

export interface VehicleListFilters {
  q?: string;
  active_only?: boolean;
  limit?: number;
  offset?: number;
}

export const vehiclesApi = {
  list: (filters: VehicleListFilters = {}) => apiClient.get<ListResponse<Vehicle>>(`/transport/vehicule${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  detail: (id: string | number) => apiClient.get<VehicleDetail>(apiPath`/transport/vehicule/${id}/detaliu`, { expect: { object: { odometer_km: "number", total_maintenance_cost: "number", trips: "list", documents: "list" } } }),
  create: (body: VehicleCreate) => apiClient.post<Vehicle>("/transport/vehicule", body, { queueOffline: true }),
  update: (id: number, body: VehicleWrite) => apiClient.patch<Vehicle>(apiPath`/transport/vehicule/${id}`, body, { queueOffline: true }),
  deactivate: (id: number) => apiClient.delete<unknown>(apiPath`/transport/vehicule/${id}`, { queueOffline: true }),
};

export const vehicleCostsApi = {
  expenses: (vehicleId: number) => apiClient.get<VehicleExpense[]>(`/transport/cheltuieli${buildQueryString({ vehicle_id: vehicleId })}`, { expect: "list" }),
  addExpense: (body: VehicleExpenseCreate) => apiClient.post<VehicleExpense>("/transport/cheltuieli", body, { queueOffline: true }),
  deleteExpense: (id: number) => apiClient.delete<unknown>(apiPath`/transport/cheltuieli/${id}`, { queueOffline: true }),
  addComplianceDoc: (body: ComplianceDocCreate) => apiClient.post<unknown>("/transport/conformitate/document", body, { queueOffline: true }),
  deleteComplianceDoc: (id: number) => apiClient.delete<unknown>(apiPath`/transport/conformitate/document/${id}`, { queueOffline: true }),
  summary: (vehicleId: number, months = 12) => apiClient.get<VehicleCostSummary>(`${apiPath`/transport/vehicule/${vehicleId}/costuri`}${buildQueryString({ months })}`, { expect: { object: { grand_total: "number", cost_per_km: "number", currency: "text", by_category: "list" } } }),
};

// The vehicle's page reads the vehicle with its figures on a path of its own. A deleted vehicle is
// only deactivated: listed inactive, but not among the active ones.
declareRecordReads("/transport/vehicule", { views: ["detaliu"], deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
