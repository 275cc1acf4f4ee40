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

export const dashboardApi = {
  summary: (period = "today") => apiClient.get<DashboardSummary>(`/dashboard/summary${buildQueryString({ period })}`, { expect: { object: ["invoices_this_month_total", "invoices_prev_total", "expenses_this_month_total", "expenses_prev_total"] } }),
  timeline: (months = 12) => apiClient.get<DashboardTimelinePoint[]>(`/dashboard/timeline${buildQueryString({ months })}`, { expect: "list" }),
};
