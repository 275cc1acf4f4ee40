import { apiClient } from "./client";
import { apiPath } from "./url";

export interface StripeConnectStatus {
  connected: boolean;
  charges_enabled?: boolean;
  details_submitted?: boolean;
  account_id?: string | null;
  /** "own": the company's own keys, without Connect. */
  mode?: string | null;
}

export interface PublicPayIntent {
  client_secret: string;
  publishable_key: string;
  /** The company's connected account. */
  stripe_account?: string | null;
  customer_email?: string | null;
}

// The public document pages' calls: no session, the link's token as one path segment, and
// never queued offline (a payment happens now or not at all).
const publicCall = { skipAuth: true, queueOffline: false } as const;

export const stripeApi = {
  connect: () => apiClient.post<{ onboarding_url?: string | null }>("/integrations/stripe/connect", undefined, { queueOffline: false }),
  getStatus: () => apiClient.get<StripeConnectStatus>("/integrations/stripe/status", { expect: { object: { connected: "flag" } } }),
  disconnect: () => apiClient.post<unknown>("/integrations/stripe/disconnect", undefined, { queueOffline: true }),
  setOwnKeys: (secretKey: string, publishableKey: string) =>
    apiClient.post<{ webhook_registered?: boolean }>("/integrations/stripe/own-keys", { secret_key: secretKey, publishable_key: publishableKey }, { carriesSecret: true }),
  createPayIntent: (token: string) => apiClient.post<PublicPayIntent>(apiPath`/factura-publica/${token}/pay-intent`, {}, publicCall),
  confirmPayment: (token: string, paymentIntentId: string) =>
    apiClient.post<unknown>(apiPath`/factura-publica/${token}/confirm`, { payment_intent_id: paymentIntentId }, publicCall),
  /** A hosted checkout; no page starts one. */
  createCheckoutSession: (token: string) => apiClient.post<{ url?: string }>(apiPath`/factura-publica/${token}/pay`, {}, publicCall),
  confirmCheckout: (token: string, sessionId: string) =>
    apiClient.post<unknown>(apiPath`/factura-publica/${token}/confirm`, { session_id: sessionId }, publicCall),
};

export const stripeStatusQueryKey = ["stripe-integration-status"] as const;
