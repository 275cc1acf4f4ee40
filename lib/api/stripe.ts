import { apiClient } from "./client";

export interface StripeConnectStatus {
  connected: boolean;
  charges_enabled?: boolean;
  details_submitted?: boolean;
  account_id?: string | null;
  /** "own": the company's own keys, without Connect. */
  mode?: string | null;
}

export const stripeApi = {
  connect: () => apiClient.post<{ onboarding_url?: string | null }>("/integrations/stripe/connect"),
  getStatus: () => apiClient.get<StripeConnectStatus>("/integrations/stripe/status"),
  disconnect: () => apiClient.post<unknown>("/integrations/stripe/disconnect"),
  setOwnKeys: (secretKey: string, publishableKey: string) =>
    apiClient.post<{ webhook_registered?: boolean }>("/integrations/stripe/own-keys", { secret_key: secretKey, publishable_key: publishableKey }),
};

export const stripeStatusQueryKey = ["stripe-integration-status"] as const;
