import { apiClient } from "./client";

// The platform's own accounts with outside services. Secrets go in only; the
// answers say whether one is stored.

export interface RecaptchaStatus {
  site_key: string;
  min_score: number;
  enabled: boolean;
  use_enterprise: boolean;
  project_id: string;
  post_fail_min_score: number;
  secret_set: boolean;
  api_key_set: boolean;
  configured: boolean;
}
export interface RecaptchaSave {
  site_key: string;
  enabled: boolean;
  min_score: number;
  use_enterprise: boolean;
  project_id: string;
  post_fail_min_score: number;
  secret?: string;
  api_key?: string;
}

export interface PlatformStripeStatus {
  publishable_key: string;
  is_active: boolean;
  application_fee_percent: number;
  secret_set: boolean;
  configured: boolean;
  using_env_fallback: boolean;
  webhook_set: boolean;
  webhook_url: string | null;
  last_verified_at: string | null;
}
export interface PlatformStripeSave {
  publishable_key: string;
  is_active: boolean;
  application_fee_percent: number;
  secret_key?: string;
}

export interface PlatformSmsStatus {
  sender: string;
  price_per_sms_cents: number;
  currency: string;
  is_active: boolean;
  token_set: boolean;
  configured: boolean;
  total_sent: number;
  total_unbilled_cents: number;
  last_verified_at: string | null;
}
export interface PlatformSmsSave {
  sender: string;
  price_per_sms_cents: number;
  currency: string;
  is_active: boolean;
  api_token?: string;
}

export interface PlatformAiStatus {
  markup_percent: number;
  default_model_id: string;
  currency: string;
  is_active: boolean;
  anthropic_key_set: boolean;
  openai_key_set: boolean;
  configured: boolean;
  total_calls: number;
  total_unbilled_micros: number;
}
export interface PlatformAiSave {
  markup_percent: number;
  default_model_id: string;
  currency: string;
  is_active: boolean;
  anthropic_api_key?: string;
  openai_api_key?: string;
}
export interface AiCatalogEntry {
  model_id: string;
  label: string;
  provider: string;
  tier: string;
  input_price_micros_per_mtok: number;
  output_price_micros_per_mtok: number;
  is_active: boolean;
}
export type AiCatalogSave = Pick<AiCatalogEntry, "model_id" | "input_price_micros_per_mtok" | "output_price_micros_per_mtok" | "is_active">;

export interface PlatformEmailStatus {
  host: string;
  port: number;
  from_email: string;
  from_name: string;
  use_tls: boolean;
  use_ssl: boolean;
  is_active: boolean;
  username_masked: string;
  configured: boolean;
  last_verified_at: string | null;
}
export interface PlatformEmailSave {
  host: string;
  port: number;
  username: string;
  use_tls: boolean;
  use_ssl: boolean;
  from_email: string;
  from_name: string;
  is_active: boolean;
  password?: string;
}

export interface CredentialsStatus {
  is_active: boolean;
  credentials_set: boolean;
  configured: boolean;
  last_verified_at: string | null;
}
export interface PlatformSatelliteSave {
  is_active: boolean;
  client_id?: string;
  client_secret?: string;
}
export interface PlatformOpenBankingSave {
  is_active: boolean;
  application_id?: string;
  private_key?: string;
}

type Message = { message?: string };
const once = { queueOffline: false } as const;

export const platformRecaptchaApi = {
  get: () => apiClient.get<RecaptchaStatus>("/admin/recaptcha", { expect: { object: { site_key: "text", min_score: "number", enabled: "flag", use_enterprise: "flag", project_id: "text", post_fail_min_score: "number" } } }),
  save: (body: RecaptchaSave) => apiClient.post<unknown>("/admin/recaptcha", body, { carriesSecret: true }),
};

export const platformStripeApi = {
  get: () => apiClient.get<PlatformStripeStatus>("/admin/platform-stripe", { expect: { object: { publishable_key: "text", is_active: "flag", application_fee_percent: "number" } } }),
  save: (body: PlatformStripeSave) => apiClient.post<Message>("/admin/platform-stripe", body, { carriesSecret: true }),
  test: () => apiClient.post<Message>("/admin/platform-stripe/test", {}, once),
};

export const platformSmsApi = {
  get: () => apiClient.get<PlatformSmsStatus>("/admin/platform-sms", { expect: { object: { sender: "text", price_per_sms_cents: "number", currency: "text", is_active: "flag" } } }),
  save: (body: PlatformSmsSave) => apiClient.post<unknown>("/admin/platform-sms", body, { carriesSecret: true }),
  test: () => apiClient.post<Message>("/admin/platform-sms/test", {}, once),
  testSend: (to: string) => apiClient.post<Message>("/admin/platform-sms/test-send", { to }, once),
};

export const platformAiApi = {
  get: () => apiClient.get<PlatformAiStatus>("/admin/platform-ai", { expect: { object: { markup_percent: "number", default_model_id: "text", currency: "text", is_active: "flag" } } }),
  save: (body: PlatformAiSave) => apiClient.post<unknown>("/admin/platform-ai", body, { carriesSecret: true }),
  catalog: () => apiClient.get<AiCatalogEntry[]>("/admin/platform-ai/catalog", { expect: "list" }),
  saveModel: (body: AiCatalogSave) => apiClient.post<unknown>("/admin/platform-ai/catalog", body, { queueOffline: true }),
  syncCatalog: () => apiClient.post<Message>("/admin/platform-ai/catalog/sync?overwrite_prices=true", {}, once),
};

export const platformEmailApi = {
  get: () => apiClient.get<PlatformEmailStatus>("/admin/platform-email", { expect: { object: { host: "text", port: "number", from_email: "text", from_name: "text", use_tls: "flag", use_ssl: "flag", is_active: "flag" } } }),
  save: (body: PlatformEmailSave) => apiClient.post<unknown>("/admin/platform-email", body, { carriesSecret: true }),
  test: () => apiClient.post<Message>("/admin/platform-email/test", {}, once),
  testSend: (to: string) => apiClient.post<Message>("/admin/platform-email/test-send", { to }, once),
};

export const platformSatelliteApi = {
  get: () => apiClient.get<CredentialsStatus>("/admin/platform-satellite", { expect: { object: { is_active: "flag", credentials_set: "flag" } } }),
  save: (body: PlatformSatelliteSave) => apiClient.post<unknown>("/admin/platform-satellite", body, { carriesSecret: true }),
  test: () => apiClient.post<Message>("/admin/platform-satellite/test", {}, once),
};

export const platformOpenBankingApi = {
  get: () => apiClient.get<CredentialsStatus>("/admin/platform-enablebanking", { expect: { object: { is_active: "flag", credentials_set: "flag" } } }),
  save: (body: PlatformOpenBankingSave) => apiClient.post<unknown>("/admin/platform-enablebanking", body, { carriesSecret: true }),
  test: () => apiClient.post<Message>("/admin/platform-enablebanking/test", {}, once),
};
