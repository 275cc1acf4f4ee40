import { apiClient } from "./client";

export interface AiModel {
  model_id: string;
  label: string;
  final_input_cents_per_mtok: number;
  final_output_cents_per_mtok: number;
}

export interface AiPlatformStatus {
  available: boolean;
  enabled: boolean;
  can_manage: boolean;
  current_model_id: string | null;
  allowed_model_ids: string[];
  models: AiModel[];
  currency: string;
}

export interface AiPlatformBilling {
  is_platform: boolean;
  balance_cents: number;
  balance_count: number;
  currency: string;
  has_card: boolean;
  threshold_cents: number;
  threshold_cap_cents: number;
  min_charge_cents: number;
}

export const aiStatusQueryKey = ["ai-status"] as const;
export const aiBillingQueryKey = ["ai-billing"] as const;

export const aiPlatformApi = {
  getStatus: () => apiClient.get<AiPlatformStatus>("/integrations/ai-platforma/status", { expect: { object: { available: "flag", enabled: "flag", can_manage: "flag", current_model_id: "text" } } }),
  toggle: (enabled: boolean) => apiClient.post<unknown>("/integrations/ai-platforma/toggle", { enabled }, { queueOffline: true }),
  setModel: (id: string) => apiClient.post<unknown>("/integrations/ai-platforma/model", { model_id: id }, { queueOffline: true }),
  setAllowedModels: (ids: string[]) => apiClient.post<unknown>("/integrations/ai-platforma/allowed-models", { model_ids: ids }, { queueOffline: true }),
  getBilling: () => apiClient.get<AiPlatformBilling>("/integrations/ai-platforma/billing", { expect: { object: { is_platform: "flag", balance_cents: "number", balance_count: "number", currency: "text" } } }),
  setThreshold: (cents: number) => apiClient.post<unknown>("/integrations/ai-platforma/threshold", { threshold_cents: cents }, { queueOffline: true }),
  payNow: () => apiClient.post<{ message?: string }>("/integrations/ai-platforma/pay-now", {}, { queueOffline: false }),
};
