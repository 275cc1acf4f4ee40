import { apiClient } from "./client";

export interface SmsPlatformStatus {
  available: boolean;
  enabled: boolean;
  price_per_sms_cents: number;
  currency?: string;
  sent_count: number;
  unbilled_cents: number;
  has_card: boolean;
}

export interface SmsPlatformBilling {
  balance_cents: number;
  balance_count: number;
  currency: string;
  threshold_cents: number;
  threshold_cap_cents: number;
  has_card: boolean;
  trusted: boolean;
}

export interface SmsHistoryRow {
  id: number;
  created_at: string;
  recipient: string;
  purpose: string;
  status: string;
  error?: string | null;
  billable: boolean;
  cost_cents: number;
  segments: number;
}

export interface PayNowAnswer {
  message?: string;
  amount_cents?: number;
  currency?: string;
  invoice_number?: string;
}

export const smsPlatformQueryKeys = {
  status: (companyId: unknown) => ["tenant-sms-status", companyId],
  billing: (companyId: unknown) => ["tenant-sms-billing", companyId],
  history: (companyId: unknown) => ["tenant-sms-history", companyId],
};

export const smsPlatformApi = {
  getStatus: () => apiClient.get<SmsPlatformStatus>("/integrations/sms-platforma/status", { expect: { object: { available: "flag", enabled: "flag", price_per_sms_cents: "number", sent_count: "number" } } }),
  toggle: (enabled: boolean) => apiClient.post<{ enabled: boolean; has_card: boolean }>("/integrations/sms-platforma/toggle", { enabled }, { queueOffline: true }),
  getBilling: () => apiClient.get<SmsPlatformBilling>("/integrations/sms-platforma/billing", { expect: { object: { balance_cents: "number", balance_count: "number", currency: "text", threshold_cents: "number" } } }),
  setThreshold: (cents: number) => apiClient.post<unknown>("/integrations/sms-platforma/threshold", { threshold_cents: cents }, { queueOffline: true }),
  payNow: () => apiClient.post<PayNowAnswer>("/integrations/sms-platforma/pay-now", {}, { queueOffline: false }),
  history: (limit = 100) => apiClient.get<SmsHistoryRow[]>(`/integrations/sms-platforma/history?limit=${limit}`, { expect: "list" }),
};
