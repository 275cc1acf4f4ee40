import { apiClient } from "./client";
import { pathSegment } from "./url";

export interface BillingSummary {
  currency?: string;
  anthropic_real_cents: number;
  openai_real_cents: number;
  ai_charged_cents: number;
  sms_charged_cents: number;
  ai_margin_cents: number;
}

export interface BillingTenant {
  company_id: number;
  name: string;
  currency: string;
  ai_charged_cents: number;
  ai_real_cents: number;
  ai_calls: number;
  sms_charged_cents: number;
  sms_count: number;
  credit_cents: number;
  total_owed_cents: number;
  has_card: boolean;
  usage_suspended: boolean;
  payment_requested: boolean;
}

export interface BillingOverview {
  summary: BillingSummary;
  tenants: BillingTenant[];
}

export interface PaymentRequestAnswer {
  charged_cents: number;
  outstanding_cents: number;
  notified: boolean;
}

const company = (id: number) => `/admin/billing/${pathSegment(String(id))}`;

export const adminBillingApi = {
  overview: () => apiClient.get<BillingOverview>("/admin/billing/overview", { expect: { object: { summary: "object", tenants: "list" } } }),
  requestPayment: (companyId: number) => apiClient.post<PaymentRequestAnswer>(`${company(companyId)}/request-payment`, {}, { queueOffline: false }),
  setSuspended: (companyId: number, suspended: boolean) =>
    apiClient.post<{ suspended: boolean }>(`${company(companyId)}/suspend`, { suspended }, { queueOffline: false }),
};
