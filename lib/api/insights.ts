import { apiClient } from "./client";
import { buildQueryString } from "./url";

export type CountMap = Record<string, number>;

export interface AdviceItem {
  title: string;
  detail: string;
  /** "ridicat", "mediu" or "scazut". */
  impact: string;
}

export interface InsightsOverview {
  sales: { net: string; gross: string; incasat: string; de_incasat: string; nr_facturi: number; trend: { month: string; net: string }[] };
  compare: { sales_net: string; offers_conversion: number };
  offers: { total: number; won: number; value: string; conversion_rate: number; by_status: CountMap };
  opportunities: { open: number; win_rate: number; weighted_value: string; pipeline_value: string; by_stage: CountMap };
  projects: { active: number; active_budget: string; tasks_overdue: number; by_status: CountMap };
  receivables: { total: string; buckets: { b0_30: string; b31_60: string; b61_90: string; b90p: string } };
  target: { target: string; current: string; progress: number };
  by_agent: { agent: string | null; gross: string; nr: number }[];
  ai_available: boolean;
  suggestions: AdviceItem[];
}

export interface CashflowForecast {
  opening_balance: string;
  min_projected: string;
  rows: { week_start: string; inflow: string; outflow: string; projected_balance: string }[];
}

export interface AiAdviceResult {
  advice: AdviceItem[];
  source: "ai" | "heuristic";
  generated_at: string;
}

export interface AiAdviceHistory {
  history: { generated_at: string; advice: AdviceItem[] }[];
}

export interface SalesDetailReport {
  total_net: string;
  total_nr: number;
  avg_invoice: string;
  monthly: { month: string; value: string }[];
  by_category: { category: string; value: string }[];
  yoy_year: number;
  yoy: { month: string; previous: string; current: string }[];
  top_products: { name: string; qty: string; nr: number; value: string }[];
}

export interface CustomersReport {
  total_clients: number;
  new_vs_returning: { new: number; returning: number; new_value: string; returning_value: string };
  rfm: { segment: string; count: number; value: string }[];
  top: { client: string; nr: number; value: string }[];
  inactive: { client: string; last: string | null; value: string }[];
}

export interface ProfitabilityReport {
  revenue: string;
  cogs: string;
  gross_profit: string;
  expenses: string;
  operating_profit: string;
  margin_pct: number;
  revenue_with_cost: string;
  by_product: { name: string; revenue: string; profit: string; margin: number }[];
  by_client: { client: string; revenue: string; profit: string; margin: number }[];
  expense_by_category: { category: string; value: string }[];
}

export interface CollectionsReport {
  dso: number;
  aging_total: string;
  aging: { b0_30: string; b31_60: string; b61_90: string; b90p: string };
  monthly: { month: string; facturat: string; incasat: string }[];
  top_debtors: { client: string; overdue_days: number; outstanding: string }[];
}

export interface InventoryReport {
  stock_value_total: string;
  by_warehouse: { warehouse: string; value: string; skus: number }[];
  abc: { class: "A" | "B" | "C" | string; value: string; count: number }[];
  below_min: { name: string; qty: string; stock_min: string }[];
  slow_moving: { name: string; qty: string; value: string }[];
}

/** The period as the service reads it; an empty end is left out. */
const period = (from?: string, to?: string) => buildQueryString({ date_from: from, date_to: to });

export const insightsApi = {
  overview: (from?: string, to?: string) => apiClient.get<InsightsOverview>(`/insights/overview${period(from, to)}`, { expect: { object: { sales: "object", compare: "object", offers: "object", opportunities: "object" } } }),
  salesDetail: (from?: string, to?: string) => apiClient.get<SalesDetailReport>(`/insights/sales-detail${period(from, to)}`, { expect: { object: { total_net: "number", total_nr: "number", avg_invoice: "text", monthly: "list" } } }),
  customers: (from?: string, to?: string) => apiClient.get<CustomersReport>(`/insights/customers${period(from, to)}`, { expect: { object: { total_clients: "number", new_vs_returning: "object", rfm: "list", top: "list" } } }),
  profitability: (from?: string, to?: string) => apiClient.get<ProfitabilityReport>(`/insights/profitability${period(from, to)}`, { expect: { object: { revenue: "text", cogs: "text", gross_profit: "text", expenses: "text" } } }),
  collections: (from?: string, to?: string) => apiClient.get<CollectionsReport>(`/insights/collections${period(from, to)}`, { expect: { object: { dso: "number", aging_total: "number", aging: "object", monthly: "list" } } }),
  inventory: () => apiClient.get<InventoryReport>("/insights/inventory", { expect: { object: { stock_value_total: "number", by_warehouse: "list", abc: "list", below_min: "list" } } }),
  aiAdvice: (from?: string, to?: string) => apiClient.post<AiAdviceResult>(`/insights/ai-advice${period(from, to)}`, {}, { queueOffline: false }),
  aiAdviceHistory: () => apiClient.get<AiAdviceHistory>("/insights/ai-advice/history", { expect: { object: { history: "list" } } }),
  cashflow: (weeks = 8) => apiClient.get<CashflowForecast>(`/insights/cashflow${buildQueryString({ weeks })}`, { expect: { object: { opening_balance: "number", min_projected: "text", rows: "list" } } }),
  exportPdfPath: (from?: string, to?: string) => `/insights/export.pdf${period(from, to)}`,
};
