import { apiClient } from "./client";
import { buildQueryString } from "./url";

type Amount = number | string;
const period = (from?: string, to?: string) => buildQueryString({ date_from: from, date_to: to });

export interface SalesSummary {
  net: Amount;
  tva: Amount;
  gross: Amount;
  nr_facturi: number;
  incasat: Amount;
  de_incasat: Amount;
  medie_factura: Amount;
  timeline: Array<{ month: string; net: Amount }>;
}

export interface ReceivablesReport {
  buckets: { b0_30: Amount; b31_60: Amount; b61_90: Amount; b90p: Amount };
  total: Amount;
  rows: Array<{ document_number: string; client_name: string; due_date: string; days_overdue: number; rest: Amount }>;
}

export interface VatReport {
  rows: Array<{ vat_rate: Amount; net: Amount; vat: Amount }>;
  total_net: Amount;
  total_vat: Amount;
}

export interface OfferFunnel {
  total: number;
  won: number;
  conversion_rate: Amount;
  total_value: Amount;
  by_status: Record<string, number>;
}

export const companyReportsApi = {
  sinteza: (from?: string, to?: string) => apiClient.get<SalesSummary | null>(`/rapoarte-firma/sinteza${period(from, to)}`, { expect: { object: { net: "number", tva: "number", gross: "number", nr_facturi: "number" }, orNull: true } }),
  creante: () => apiClient.get<ReceivablesReport>("/rapoarte-firma/creante", { expect: { object: { buckets: "object", total: "number", rows: "list" } } }),
  tva: (from?: string, to?: string) => apiClient.get<VatReport>(`/rapoarte-firma/tva${period(from, to)}`, { expect: { object: { rows: "list", total_net: "number", total_vat: "number" } } }),
  topClienti: (from?: string, to?: string) =>
    apiClient.get<Array<{ client_name: string | null; nr: number; gross: Amount }>>(`/rapoarte-firma/top-clienti${period(from, to)}`, { expect: "list" }),
  topProduse: (from?: string, to?: string) => apiClient.get<Array<{ name: string; qty: Amount; gross: Amount }>>(`/rapoarte-firma/top-produse${period(from, to)}`, { expect: "list" }),
  oferte: (from?: string, to?: string) => apiClient.get<OfferFunnel>(`/rapoarte-firma/oferte${period(from, to)}`, { expect: { object: { total: "number", won: "number", conversion_rate: "number", total_value: "number" } } }),
};

export const managementReportsApi = {
  uninvoicedTrips: () =>
    apiClient.get<Array<{ id: number; code: string; customer_name: string | null; dest_address: string | null; agreed_price: Amount }>>(
      "/rapoarte/curse-nefacturate", { expect: "list" },
    ),
  unsentEfactura: (from?: string, to?: string) =>
    apiClient.get<Array<{ id: number; document_number: string; client_name: string; issue_date: string; total: Amount }>>(
      `/rapoarte/facturi-netrimise-efactura${period(from, to)}`, { expect: "list" },
    ),
  transportsWithoutUit: () =>
    apiClient.get<Array<{ id: number; internal_number: string; operation_type: string; status: string }>>("/rapoarte/transporturi-fara-uit", { expect: "list" }),
  vehicleProfit: (from?: string, to?: string) =>
    apiClient.get<Array<{ vehicle_id: number; plate_number: string; revenue: Amount; cost: Amount; profit: Amount; trips: number }>>(
      `/rapoarte/profit-vehicule${period(from, to)}`, { expect: "list" },
    ),
  clientBalances: () => apiClient.get<Array<{ client_id: number; client_name: string | null; due: Amount }>>("/rapoarte/sold-clienti", { expect: "list" }),
};
