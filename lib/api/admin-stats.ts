import { apiClient } from "./client";

export interface StatsBreakdown {
  key: string;
  count: number;
  path?: string;
  name?: string;
}

export interface LiveSession {
  visitor_id: string;
  /** Empty for an anonymous visitor. */
  user_id: string | number;
  label: string;
  path: string;
  seconds_ago: number;
}

export interface LiveStats {
  sessions: number;
  logged_users: number;
  anon_visitors: number;
  list: LiveSession[];
  today: {
    page_views: number;
    unique_visitors: number;
    unique_users: number;
    logins: number;
    peak_concurrent: number;
    hourly: number[];
    by_device: StatsBreakdown[];
    by_area: StatsBreakdown[];
    top_pages: StatsBreakdown[];
    top_tenants: StatsBreakdown[];
  };
}

export interface HistoryDay {
  day: string;
  unique_visitors: number;
  unique_users: number;
  page_views: number;
  logins: number;
  new_tenants: number;
  new_users: number;
}

export interface HistoryStats {
  days: HistoryDay[];
  totals: { unique_visitors: number; logins: number; new_tenants: number; new_users: number };
}

export interface VignetteStats {
  currency: string;
  totals: { orders: number; paid: number; pending: number; revenue: number; fees: number };
  by_day: { day: string; orders: number; paid: number }[];
  recent: { plate_number: string; duration_label: string; total_price: number | string; currency: string; status: string }[];
}

export interface ServerStats {
  cpu_percent: number | null;
  cpu_count: number | null;
  load_avg: number[] | null;
  mem: { used: number; total: number; percent: number } | null;
  disk: { used: number; free: number; percent: number } | null;
  swap: { total: number; percent: number } | null;
  temperature_c: number | null;
  uptime_seconds: number | null;
}

export const statsApi = {
  live: () => apiClient.get<LiveStats>("/admin/stats/live", { expect: { object: { sessions: "number", logged_users: "number", anon_visitors: "number", list: "list" } } }),
  history: (days = 90) => apiClient.get<HistoryStats>(`/admin/stats/history?days=${days}`, { expect: { object: { days: "list", totals: "object" } } }),
  vignettes: (days = 30) => apiClient.get<VignetteStats>(`/admin/stats/vignettes?days=${days}`, { expect: { object: { currency: "text", totals: "object", by_day: "list", recent: "list" } } }),
  server: () => apiClient.get<ServerStats>("/admin/stats/server", { expect: { object: { cpu_percent: "number", cpu_count: "number", load_avg: "list", mem: "object" } } }),
};
