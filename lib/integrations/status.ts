import type { AnafIntegrationStatus } from "@/lib/api/efactura";
import type { StripeConnectStatus } from "@/lib/api/stripe";

/** A missing `platform_configured` counts as configured. */
export const anafPlatformConfigured = (s: AnafIntegrationStatus | undefined) => s?.platform_configured !== false;

export function anafBadge(s: AnafIntegrationStatus | undefined): string {
  if (!s?.connected) return "Neconectat";
  return (s.env ?? "test") === "prod" ? "Conectat (producție)" : "Conectat (mediu test)";
}

/** The Stripe wait ends only once the account can take charges. */
export const stripeReady = (s: StripeConnectStatus | undefined) => Boolean(s?.connected && s.charges_enabled);

export function stripeBadge(s: StripeConnectStatus | undefined): string {
  if (stripeReady(s)) return "Conectat și activ";
  return s?.connected ? "Onboarding incomplet" : "Neconectat";
}

export const bankConnectionStatusLabels: Record<string, { label: string; className: string }> = {
  pending: { label: "Așteaptă consimțământ", className: "bg-amber-100 text-amber-800" },
  linked: { label: "Conectată", className: "bg-emerald-100 text-emerald-800" },
  expired: { label: "Consimțământ expirat", className: "bg-orange-100 text-orange-800" },
  revoked: { label: "Deconectată", className: "bg-slate-100 text-slate-600" },
  error: { label: "Eroare", className: "bg-red-100 text-red-800" },
};
