import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export const FUEL_PROVIDERS = ["dkv", "shell", "uta", "eurowag", "omv", "rompetrol", "mol", "other"] as const;
export type FuelProvider = (typeof FUEL_PROVIDERS)[number];

export interface FuelCard {
  id: number;
  provider: FuelProvider | string;
  card_number: string;
  vehicle_id: number | null;
  is_active: boolean;
}

export interface FuelTransaction {
  id: number;
  transacted_at: string;
  country: string;
  station_name: string;
  liters: number | string;
  amount_gross: string;
  currency: string;
  is_suspect: boolean;
  suspect_reason: string;
}

export interface FuelImportResult {
  created: number;
  skipped: number;
  suspects: number;
}

export interface ConsumptionRow {
  vehicle_id: number;
  plate_number: string;
  total_liters: number | string;
  km: number;
  actual_l_per_100km: number | null;
  norm_l_per_100km: number | null;
  deviation_pct: number | null;
  over_norm: boolean;
}

export interface ExciseReport {
  lines: Array<{ country: string; liters: number | string; refund_per_1000l: string | number | null; refund_amount: string | number }>;
  total_refund?: string | number | null;
}

export interface FuelTxnFilters {
  vehicle_id?: number;
  suspect_only?: boolean;
  date_from?: string;
  date_to?: string;
}

const BASE = "/transport/combustibil";

export const fuelApi = {
  listCards: (activeOnly = false) => apiClient.get<FuelCard[]>(`${BASE}/carduri${activeOnly ? "?active_only=true" : ""}`, { expect: "list" }),
  createCard: (body: { provider: string; card_number: string; vehicle_id?: number }) => apiClient.post<FuelCard>(`${BASE}/carduri`, body, { queueOffline: true }),
  updateCard: (id: number, fields: Partial<FuelCard>) => apiClient.patch<FuelCard>(apiPath`/transport/combustibil/carduri/${id}`, fields, { queueOffline: true }),
  deleteCard: (id: number) => apiClient.delete<unknown>(apiPath`/transport/combustibil/carduri/${id}`, { queueOffline: true }),
  listTxns: (filters: FuelTxnFilters = {}) =>
    apiClient.get<FuelTransaction[]>(`${BASE}/tranzactii${buildQueryString({ ...filters, suspect_only: filters.suspect_only ? "true" : undefined })}`, { expect: "list" }),
  importCsv: (content: string, profile = "generic") => apiClient.post<FuelImportResult>(`${BASE}/import`, { content, profile }, { queueOffline: false }),
  consumption: (from: string, to: string) => apiClient.get<{ rows: ConsumptionRow[] }>(`${BASE}/rapoarte/consum${buildQueryString({ date_from: from, date_to: to })}`, { expect: { object: { rows: "list" } } }),
  excise: (from: string, to: string) => apiClient.get<ExciseReport>(`${BASE}/rapoarte/acciza${buildQueryString({ date_from: from, date_to: to })}`, { expect: { object: { lines: "list" } } }),
  listExciseRates: () => apiClient.get<unknown[]>(`${BASE}/acciza/rate`, { expect: "list" }),
  seedExciseRates: () => apiClient.post<{ created: number }>(`${BASE}/acciza/seed`, undefined, { queueOffline: false }),
};

// A deleted card is only deactivated: listed inactive, but not among the active ones.
declareRecordReads("/transport/combustibil/carduri", { deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
