import { apiClient } from "./client";
import { buildQueryString } from "./url";

export interface TransportDashboardReport {
  on_time_pct: number | null;
  utilization_pct: number | null;
  margin_pct: number | null;
  fleet_utilized: number;
  fleet_active: number;
  profit: string;
  revenue: string;
  cost: string;
  cost_per_km: string | null;
  trips_total: number;
  trips_in_progress: number;
  alerts_unread: number;
  alerts_critical: number;
  compliance_expiring_30d: number;
  by_status: { status: string; label: string; count: number }[];
  top_cost_vehicles: { plate: string; cost: string }[];
  monthly: { month: string; trips: number; profit: string }[];
}

export const transportReportsApi = {
  dashboard: (months = 6) => apiClient.get<TransportDashboardReport>(`/transport/rapoarte/dashboard${buildQueryString({ months })}`, { expect: { object: { on_time_pct: "number", utilization_pct: "number", margin_pct: "number", fleet_utilized: "number" } } }),
};
