import { apiClient } from "./client";
import { buildQueryString, pathSegment } from "./url";

export type AlertSeverity = "debug" | "info" | "warning" | "error" | "critical";

/** In rising order. */
export const alertSeverities: AlertSeverity[] = ["debug", "info", "warning", "error", "critical"];

export const alertCategoryLabels: Record<string, string> = {
  core: "Modul de bază",
  captcha: "Captcha",
  sms: "SMS",
  sms_balance: "Credit SMS",
  stripe: "Stripe",
  email: "Email",
  integration: "Integrare",
};

export interface PlatformAlert {
  id: number;
  severity: AlertSeverity | string;
  category: string;
  title: string;
  message: string;
  count: number;
  last_seen: string | null;
  company_name: string | null;
  user_email: string | null;
  last_notified_at: string | null;
  is_resolved: boolean;
  context: Record<string, unknown> | null;
}

export interface AlertsConfig {
  enabled: boolean;
  recipients: string;
  effective_recipients: string[];
  sms_balance_threshold: number;
  cooldown_minutes: number;
  min_severity: AlertSeverity | string;
}

export type AlertsConfigInput = Omit<AlertsConfig, "effective_recipients">;

export interface AlertListFilters {
  category?: string;
  severity?: string;
  is_resolved?: boolean;
  limit?: number;
  offset?: number;
}

export const adminAlertsApi = {
  list: ({ limit = 50, offset = 0, ...rest }: AlertListFilters = {}) =>
    apiClient.get<{ items: PlatformAlert[] }>(`/admin/alerts${buildQueryString({ ...rest, limit, offset })}`, { expect: { object: { items: "list" } } }),
  resolve: (id: number, notes = "") => apiClient.post<unknown>(`/admin/alerts/${pathSegment(String(id))}/resolve`, { notes }, { queueOffline: true }),
  getConfig: () => apiClient.get<AlertsConfig>("/admin/alerts/config", {
      expect: {
        object: { enabled: "flag", recipients: "text", effective_recipients: "list", sms_balance_threshold: "number" },
        fields: { cooldown_minutes: "number", min_severity: "text" },
        defaults: { effective_recipients: [], sms_balance_threshold: 10, cooldown_minutes: 30, min_severity: "warning" },
      },
    }),
  saveConfig: (config: AlertsConfigInput) => apiClient.post<unknown>("/admin/alerts/config", config, { queueOffline: true, showsOnRead: true }),
  sendTest: () => apiClient.post<{ recipients: string[] }>("/admin/alerts/test", {}, { queueOffline: false }),
};
