import type { VignetteOrderStatus } from "@/lib/vignette/records";
import { apiClient } from "./client";
import { buildUploadForm, type UploadFile } from "./uploads";
import { apiPath, buildQueryString } from "./url";

/** The order alarm's poll: how many paid orders wait, and the newest of them. */
export interface VignettePing {
  unseen: number;
  latest_id: number | string | null;
  latest_paid_at: string | null;
  latest_plate: string;
  latest_plate_country: string;
  latest_country: string;
  latest_duration: string;
  latest_total: string;
  latest_currency: string;
}

export interface AdminVignetteOrder {
  id: number | string;
  status: VignetteOrderStatus;
  country_code: string;
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  duration_label: string;
  valid_from: string | null;
  valid_until: string | null;
  base_price: string;
  service_fee: string;
  stripe_fee: string;
  total_price: string;
  currency: string;
  buyer_name: string | null;
  buyer_email: string;
  buyer_phone: string | null;
  sms_confirmation: boolean;
  sms_confirmation_fee: string | null;
  provider: string;
  provider_ref: string | null;
  document_url: string | null;
  email_sent_at: string | null;
  email_error: string | null;
  email_failed_at: string | null;
  start_reminder_enabled: boolean;
  start_reminder_sent_at: string | null;
  needs_clarification: boolean;
  clarification_reason_label: string | null;
  clarification_correct_value: string | null;
  clarification_sent_at: string | null;
  locale: string | null;
  admin_seen_at: string | null;
  created_at: string;
}

export interface OrderFilters {
  status?: string;
  q?: string;
  country?: string;
  /** Only while this device is armed: the service then keeps ringing the operators' phones. */
  armed?: boolean;
}

export interface ClarifyBody {
  reason: string;
  correct_value: string;
  detail: string;
  send_email: boolean;
  send_sms: boolean;
}

export interface VignetteEmailRow {
  id: number | string;
  created_at: string;
  kind: "received" | "emitted" | "reminder" | string;
  kind_label: string;
  recipient: string;
  plate_number: string | null;
  status: string;
  error: string | null;
}

export interface VignetteEmailReport {
  sent: number;
  failed: number;
  reminded: number;
  rows: VignetteEmailRow[];
}

export interface VignetteProduct {
  country_code: string;
  country_name: string;
  flag: string;
  is_active: boolean;
}

export interface VignetteDuration {
  code: string;
  label: string;
  days: number;
  base_price: string;
}

/** The settings of one product, in the order the save sends them. */
export interface VignetteCountrySettings {
  country_code: string;
  country_name: string;
  flag: string;
  is_active: boolean;
  currency: string;
  service_fee_mode: "percent" | "fixed";
  service_fee_value: string;
  pass_stripe_fee: boolean;
  stripe_fee_percent: string;
  stripe_fee_fixed: string;
  sms_confirmation_enabled: boolean;
  sms_confirmation_fee: string;
  durations: VignetteDuration[];
  vehicle_categories: { code: string; label: string }[];
  price_matrix: Record<string, Record<string, string>>;
  requires_vin: boolean;
}

export interface VignetteCountryConfig extends VignetteCountrySettings {
  has_provider_mapping: boolean;
  api_enabled: boolean;
  api_sandbox?: boolean;
  api_key_set: boolean;
  api_last_verified_at: string | null;
  webhook_url: string;
}

export const COUNTRY_SETTING_FIELDS = [
  "country_code",
  "country_name",
  "flag",
  "is_active",
  "currency",
  "service_fee_mode",
  "service_fee_value",
  "pass_stripe_fee",
  "stripe_fee_percent",
  "stripe_fee_fixed",
  "sms_confirmation_enabled",
  "sms_confirmation_fee",
  "durations",
  "vehicle_categories",
  "price_matrix",
  "requires_vin",
] as const satisfies readonly (keyof VignetteCountrySettings)[];

export interface ApiConfigBody {
  api_enabled: boolean;
  api_sandbox: boolean;
  /** Write-only: empty keeps the stored key, "__clear__" deletes it. */
  api_key: string;
}

export interface VignetteMarketingConfig {
  fb_enabled: boolean;
  fb_pixel_id: string;
  fb_test_event_code: string;
  fb_token_set: boolean;
  tiktok_enabled: boolean;
  tiktok_pixel_id: string;
  tiktok_test_event_code: string;
  tiktok_token_set: boolean;
  start_reminder_enabled?: boolean;
  start_reminder_email?: boolean;
  start_reminder_sms?: boolean;
  preexpiry_sms_enabled?: boolean;
}

export interface VignetteMarketingBody {
  fb_enabled: boolean;
  fb_pixel_id: string;
  fb_test_event_code: string;
  fb_capi_token: string;
  tiktok_enabled: boolean;
  tiktok_pixel_id: string;
  tiktok_test_event_code: string;
  tiktok_capi_token: string;
  start_reminder_enabled: boolean;
  start_reminder_email: boolean;
  start_reminder_sms: boolean;
  preexpiry_sms_enabled: boolean;
}

export const adminVignettePingKey = ["admin-vignette-ping"] as const;
export const adminVignetteOrdersKey = ["admin-vignette-orders"] as const;

/** The order list's query: the filters that are set, and silence=0 only while armed. */
export function orderListQuery({ status, q, country, armed }: OrderFilters): string {
  return buildQueryString({ status, q, country, silence: armed ? 0 : undefined });
}

const order = (id: number | string, action: string) => `${apiPath`/admin/vignette/orders/${id}`}/${action}`;

export const vignetteAdminApi = {
  ordersPing: () => apiClient.get<VignettePing>("/admin/vignette/ping", { expect: { object: { unseen: "number", latest_id: "number", latest_paid_at: "text", latest_plate: "text" } } }),
  markSeen: (id: number | string) => apiClient.post<unknown>(order(id, "seen"), {}, { queueOffline: true }),
  listOrders: (filters: OrderFilters) => apiClient.get<AdminVignetteOrder[]>(`/admin/vignette/orders${orderListQuery(filters)}`, { expect: "list" }),
  testRing: () => apiClient.post<{ push_configured: boolean; devices: number }>("/admin/vignette/test-ring", {}, { queueOffline: false }),
  setStartReminder: (id: number | string, enabled: boolean) => apiClient.post<{ start_reminder_enabled: boolean }>(order(id, "start-reminder"), { enabled }, { queueOffline: true }),
  resendEmail: (id: number | string, email: string) => apiClient.post<unknown>(order(id, "resend-email"), { email }, { queueOffline: false }),
  sendSms: (id: number | string, message: string, phone: string) => apiClient.post<{ phone: string }>(order(id, "send-sms"), { message, phone }, { queueOffline: false }),
  fulfill: (id: number | string, providerRef: string, document: UploadFile | null) =>
    apiClient.post<unknown>(order(id, "fulfill"), buildUploadForm(document ?? [], { provider_ref: providerRef }, "document"), { queueOffline: false }),
  clarify: (id: number | string, body: ClarifyBody) => apiClient.post<{ email_sent: boolean; sms_sent: boolean }>(order(id, "clarify"), body, { queueOffline: false }),
  resolveClarification: (id: number | string) => apiClient.post<unknown>(`${order(id, "clarify")}/resolve`, {}, { queueOffline: true }),
  refund: (id: number | string) => apiClient.post<unknown>(order(id, "refund"), {}, { queueOffline: false }),
  cancel: (id: number | string) => apiClient.post<unknown>(order(id, "cancel"), {}, { queueOffline: true }),

  emailReport: (filters: { status?: string; kind?: string; q?: string; days?: number }) => apiClient.get<VignetteEmailReport>(`/admin/vignette/emails${buildQueryString(filters)}`, { expect: { object: { sent: "number", failed: "number", reminded: "number", rows: "list" } } }),
  listCountries: () => apiClient.get<VignetteProduct[]>("/admin/vignette/countries", { expect: "list" }),
  getConfig: (country = "BG") => apiClient.get<VignetteCountryConfig>(`/admin/vignette/config${buildQueryString({ country })}`, { expect: { object: { has_provider_mapping: "flag", api_enabled: "flag", api_key_set: "flag", api_last_verified_at: "text" } } }),
  saveConfig: (settings: VignetteCountrySettings) => {
    const body: Record<string, unknown> = {};
    for (const field of COUNTRY_SETTING_FIELDS) body[field] = settings[field];
    return apiClient.put<VignetteCountryConfig>("/admin/vignette/config", body, { queueOffline: true });
  },
  saveApiConfig: (body: ApiConfigBody) => apiClient.put<VignetteCountryConfig>("/admin/vignette/api-config", body, { carriesSecret: true }),
  testApi: () => apiClient.post<{ ok: boolean; message: string }>("/admin/vignette/api-test?country=BG", {}, { queueOffline: false }),
  getMarketingConfig: () => apiClient.get<VignetteMarketingConfig>("/admin/vignette/marketing-config", { expect: { object: { fb_enabled: "flag", fb_pixel_id: "text", fb_test_event_code: "text", fb_token_set: "flag" } } }),
  saveMarketingConfig: (body: VignetteMarketingBody) => apiClient.put<VignetteMarketingConfig>("/admin/vignette/marketing-config", body, { carriesSecret: true, showsOnRead: true }),
};
