import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type DepreciationMethod = "linear" | "accelerated" | "degressive" | "none";

export const depreciationMethodLabels: Record<DepreciationMethod, string> = {
  linear: "Liniară",
  accelerated: "Accelerată",
  degressive: "Degresivă",
  none: "Neamortizabil",
};

export const fixedAssetStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  active: "În funcțiune",
  fully_depreciated: "Amortizat integral",
  disposed: "Casat",
  sold: "Vândut",
};

export interface FixedAsset {
  id: number;
  inventory_number: string;
  name: string;
  acquisition_value: string;
  accumulated_depreciation: string;
  remaining_value: string;
  monthly_amount: string;
  status: string;
}

export interface FixedAssetWrite {
  inventory_number: string;
  name: string;
  acquisition_date: string;
  commissioning_date: string;
  acquisition_value: number;
  residual_value: number;
  useful_life_months: number;
  method: DepreciationMethod;
}

export interface DepreciationRun {
  year: number;
  month: number;
  assets_depreciated: number;
  total_amount: string;
}

export interface InventoryRegister {
  total_value: string;
  total_depreciation: string;
  total_net: string;
  rows: Array<{
    id: number;
    inventory_number: string;
    name: string;
    account: string;
    value: string;
    accumulated_depreciation: string;
    net_book_value: string;
    revalued_value?: string | null;
  }>;
}

export interface LeasingContractWrite {
  contract_number: string;
  lessor: string;
  financed_value: number;
  advance: number;
  residual_value: number;
  annual_interest_pct: number;
  months: number;
  start_date: string;
}

export interface LeasingContract {
  id: number;
  contract_number: string;
  lessor: string;
  principal: string;
  currency: string;
  months: number;
}

export interface LeasingSchedule {
  total_interest: string;
  installments: Array<{ seq: number; due_date: string; principal: string; interest: string; total: string }>;
}

const base = "/mijloace-fixe";

export const fixedAssetsApi = {
  list: (filters: { status?: string; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<FixedAsset>>(`${base}/assets${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: FixedAssetWrite) => apiClient.post<FixedAsset>(`${base}/assets`, body, { queueOffline: true }),
  detail: (id: number) => apiClient.get<FixedAsset>(apiPath`/mijloace-fixe/assets/${id}`, { expect: { object: { id: "number", inventory_number: "text", name: "text", acquisition_value: "number" } } }),
  depreciate: (id: number, year: number, month: number) =>
    apiClient.post<unknown>(`${apiPath`/mijloace-fixe/assets/${id}/depreciate`}${buildQueryString({ year, month })}`, undefined, { queueOffline: true }),
  runDepreciation: (year: number, month: number) => apiClient.post<DepreciationRun>(`${base}/run-depreciation${buildQueryString({ year, month })}`, undefined, { queueOffline: false }),
  dispose: (id: number, body: Record<string, unknown>) => apiClient.post<unknown>(apiPath`/mijloace-fixe/assets/${id}/dispose`, body, { queueOffline: true }),
  revalue: (id: number, body: { fair_value: number; event_date: string }) =>
    apiClient.post<{ difference: string }>(apiPath`/mijloace-fixe/assets/${id}/revalue`, body, { queueOffline: false }),
  registruInventar: (date: string) => apiClient.get<InventoryRegister>(`${base}/registru-inventar${buildQueryString({ as_of: date })}`, { expect: { object: { total_value: "number", total_depreciation: "number", total_net: "number", rows: "list" } } }),
  leasingList: () => apiClient.get<LeasingContract[]>(`${base}/leasing`, { expect: "list" }),
  leasingCreate: (body: LeasingContractWrite) => apiClient.post<LeasingContract>(`${base}/leasing`, body, { queueOffline: true }),
  leasingSchedule: (id: number) => apiClient.get<LeasingSchedule>(apiPath`/mijloace-fixe/leasing/${id}/grafic`, { expect: { object: { total_interest: "number", installments: "list" } } }),
};
