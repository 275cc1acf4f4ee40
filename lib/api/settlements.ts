import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type SettlementRegime = "per_diem" | "mobility";

export const settlementRegimeLabels: Record<SettlementRegime, string> = {
  per_diem: "Diurnă (delegare/detașare)",
  mobility: "Indemnizație de mobilitate",
};

/** A driver's allowances settled against the advances received. */
export interface DriverSettlement {
  id: number;
  driver_id: number;
  driver_name: string;
  settlement_date: string;
  regime: SettlementRegime | string;
  per_diem_days: number;
  per_diem_rate: string;
  per_diem_amount: string;
  advance_total: string;
  /** Negative when the driver owes. */
  balance: string;
  currency: string;
  is_international: boolean;
  destination_country: string;
  journal_entry_id: number | null;
  posting_declared: boolean;
  posting_reference: string;
}

export interface SettlementCreate {
  driver_id: number;
  settlement_date: string;
  per_diem_days: number;
  per_diem_rate: number;
  advance_total: number;
  regime: SettlementRegime;
  is_international?: boolean;
  destination_country?: string;
}

export interface SettlementMobility {
  tax_split: { gross: string; daily_ceiling: string; non_taxable: string; taxable: string };
  posting_declaration: { note: string };
}

const base = "/transport/deconturi/settlements";

export const settlementsApi = {
  list: (driverId?: number) => apiClient.get<{ items: DriverSettlement[] }>(`${base}${buildQueryString({ driver_id: driverId })}`, { expect: { object: { items: "list" } } }),
  create: (body: SettlementCreate) => apiClient.post<DriverSettlement>(base, body, { queueOffline: true }),
  post: (id: number) => apiClient.post<DriverSettlement>(apiPath`/transport/deconturi/settlements/${id}/post`, undefined, { queueOffline: true }),
  mobility: (id: number) => apiClient.get<SettlementMobility>(apiPath`/transport/deconturi/settlements/${id}/mobilitate`, { expect: { object: { tax_split: "object", posting_declaration: "object" } } }),
  updateMobility: (id: number, fields: { posting_declared?: boolean; posting_reference?: string }) =>
    apiClient.patch<SettlementMobility>(apiPath`/transport/deconturi/settlements/${id}/mobilitate`, fields, { queueOffline: true }),
};
