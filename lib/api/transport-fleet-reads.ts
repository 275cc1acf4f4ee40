import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildQueryString } from "./url";

// The two fleet reads these screens need, kept minimal: the fleet's own API objects own the resources.

/** A vehicle as the pickers show it. */
export interface VehicleOption {
  id: number;
  plate_number: string;
}

/** A document or tax with an expiry, of a vehicle, a driver or the company. */
export interface ComplianceEntry {
  id: number;
  compliance_type: string;
  vehicle_id?: number | null;
  driver_id?: number | null;
  valid_until: string;
  document_ref: string;
  cost: string;
  days_left: number;
}

export const fleetReads = {
  activeVehicles: (limit = 200) => apiClient.get<ListResponse<VehicleOption>>(`/transport/vehicule${buildQueryString({ active_only: true, limit })}`),
  /** Without a horizon every document comes back. */
  compliance: (expiringDays?: number) => apiClient.get<ComplianceEntry[]>(`/transport/conformitate${buildQueryString({ expiring_days: expiringDays })}`),
};
