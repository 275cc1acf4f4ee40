import { apiClient } from "./client";
import { buildQueryString } from "./url";

/** A document or tax with an expiry, of a vehicle, a driver or the company. */
export interface ComplianceDocument {
  id: number;
  compliance_type: string;
  vehicle_id?: number | null;
  driver_id?: number | null;
  valid_until: string;
  document_ref: string;
  cost: string;
  days_left: number;
}

export const transportComplianceApi = {
  /** Without a horizon every document comes back. */
  list: (expiringDays?: number) => apiClient.get<ComplianceDocument[]>(`/transport/conformitate${buildQueryString({ expiring_days: expiringDays })}`, { expect: "list" }),
};
