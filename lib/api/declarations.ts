import { apiClient, downloadAuthenticatedFile } from "./client";
import { apiPath, buildQueryString } from "./url";
import { ownEntry } from "@/lib/format/own-key";

export type DeclarationType = "d100" | "d112" | "d300" | "d390" | "d394" | "d205";

export const declarationTypeLabels: Record<DeclarationType, string> = {
  d100: "D100",
  d112: "D112",
  d300: "D300",
  d390: "D390",
  d394: "D394",
  d205: "D205",
};

/** In lifecycle order; the last two are the outcomes. */
export const declarationStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  generated: "Generată",
  validated: "Validată",
  submitted: "Depusă",
  accepted: "Acceptată",
  rejected: "Respinsă",
};

/** The declarations the service builds an XML for. */
export const GENERATED_DECLARATIONS: readonly string[] = ["d300", "d390"];

export const declarationCode = (type: string): string => ownEntry(declarationTypeLabels, type) ?? type.toUpperCase();

export interface TaxCalendarEntry {
  declaration_type: string;
  due_date: string;
  submitted: boolean;
}

export interface TaxReturn {
  id: string | number;
  declaration_type: string;
  year: number;
  month: number;
  status: string;
  xml_ready: boolean;
}

export interface ProfitTaxWorksheet {
  total_revenue: number | string;
  total_expense: number | string;
  gross_result: number | string;
  is_profit: boolean;
  /** A fraction: 0.16 for 16 %. */
  rate: number | string;
  profit_tax_estimate: number | string;
  note?: string | null;
}

export interface IntrastatWorksheet {
  total_value_ron: number | string;
  rows: Array<{ nc_code: string; country: string; value_ron: number | string; net_mass_kg: number | string }>;
  note?: string | null;
}

export const declarationsApi = {
  calendar: (year: number, month: number) => apiClient.get<TaxCalendarEntry[]>(`/declaratii/calendar${buildQueryString({ year, month })}`, { expect: "list" }),
  list: (filters: { year?: number; declaration_type?: string; status?: string } = {}) =>
    apiClient.get<TaxReturn[]>(`/declaratii/${buildQueryString(filters)}`, { expect: "list" }),
  generate: (body: { declaration_type: string; year: number; month: number }) => apiClient.post<TaxReturn>("/declaratii/generate", body, { queueOffline: false }),
  downloadXml: (id: string | number, fileName: string) =>
    downloadAuthenticatedFile(apiPath`/declaratii/${id}/xml`, { download: true, filename: fileName }),
  update: (id: string | number, body: Partial<TaxReturn>) => apiClient.patch<TaxReturn>(apiPath`/declaratii/${id}`, body, { queueOffline: true }),
  profitTaxWorksheet: (year: number) => apiClient.get<ProfitTaxWorksheet>(`/declaratii/impozit-profit${buildQueryString({ year })}`, { expect: { object: { total_revenue: "number", total_expense: "number", gross_result: "number", is_profit: "flag" } } }),
  intrastat: (year: number, month: number) => apiClient.get<IntrastatWorksheet>(`/declaratii/intrastat${buildQueryString({ year, month })}`, { expect: { object: { total_value_ron: "number", rows: "list" } } }),
};
