// The pure entry fetches the provider's script only when a provider is loaded, not on import.
import { loadStripe } from "@stripe/stripe-js/pure";
import type { Stripe } from "@stripe/stripe-js";

/** The build's own publishable key; this build carries none. */
export const DEFAULT_PUBLISHABLE_KEY = process.env.NEXT_PUBLIC_STRIPE_PUBLISHABLE_KEY ?? "";

const loads = new Map<string, Promise<Stripe | null>>();

/**
 * The card provider for a key and a connected account, loaded once per pair for the page's
 * life: two forms with the same key and account share one loading. No key, no provider.
 */
export function loadCardProvider(key: string, account = ""): Promise<Stripe | null> {
  if (!key) return Promise.resolve(null);
  const id = `${key}::${account}`;
  let load = loads.get(id);
  if (!load) {
    load = loadStripe(key, account ? { stripeAccount: account } : undefined);
    loads.set(id, load);
  }
  return load;
}

/** The failure of a card payment when the provider or the service gave no reason of its own. */
export const PAYMENT_FAILED_TEXT = "Plata nu a putut fi finalizată.";
