import type { RecordShape } from "./answer-shape";
import { apiClient } from "./client";
import { buildQueryString } from "./url";

/** Period figures of the company dashboard; "this_month" fields hold the chosen period, "prev" the one before. */
export interface DashboardSummary {
  invoices_this_month_total: string;
  invoices_prev_total: string;
  expenses_this_month_total: string;
  expenses_prev_total: string;
  collections_total: string;
  invoices_unpaid_total: string;
  offers_open_value: string;
  opportunities_open_value: string;
  invoices_this_month_count: number;
  invoices_prev_count: number;
  invoices_unpaid_count: number;
  clients_active: number;
  clients_total: number;
  offers_open_count: number;
  opportunities_open_count: number;
  contracts_active_count: number;
  efactura_pending_count: number;
  supplier_invoices_review_count: number;
  products_below_stock_min_count: number;
}

export interface DashboardTimelinePoint {
  label: string;
  revenue: string;
  expenses: string;
  profit: string;
  invoice_count: number;
}

const SUMMARY_FIELDS: (keyof DashboardSummary)[] = [
  "collections_total",
  "invoices_unpaid_total",
  "offers_open_value",
  "opportunities_open_value",
  "invoices_this_month_count",
  "invoices_prev_count",
  "invoices_unpaid_count",
  "clients_active",
  "clients_total",
  "offers_open_count",
  "opportunities_open_count",
  "contracts_active_count",
  "efactura_pending_count",
  "supplier_invoices_review_count",
  "products_below_stock_min_count",
];

// Every figure is a number or a decimal text; one of another kind reads as missing.
const summaryShape: RecordShape = {
  object: { invoices_this_month_total: "number", invoices_prev_total: "number", expenses_this_month_total: "number", expenses_prev_total: "number" },
  fields: Object.fromEntries(SUMMARY_FIELDS.map((field) => [field, "number" as const])),
};

export const dashboardApi = {
  summary: (period = "today") => apiClient.get<DashboardSummary>(`/dashboard/summary${buildQueryString({ period })}`, { expect: summaryShape }),
  timeline: (months = 12) => apiClient.get<DashboardTimelinePoint[]>(`/dashboard/timeline${buildQueryString({ months })}`, { expect: "list" }),
};
