import type { Tenant } from "@/lib/api/admin-tenants";
import { centsText } from "./platform-services";

/** A VAT payer's VAT code: the tax id itself when it already carries "RO", else "RO" and its digits. */
export function vatCodeFor(cui: string): string {
  const text = cui.trim();
  return /^ro/i.test(text) ? text : `RO${text.replace(/\D/g, "")}`;
}

/** The fee override as sent: −1 (the platform default) when empty, 0 when unreadable. */
export function stripeFeeOverride(text: string): number {
  const value = text.trim();
  if (!value) return -1;
  const n = Number(value.replace(",", "."));
  return Number.isFinite(n) ? n : 0;
}

/** A permanent delete goes ahead only on the exact name, ends trimmed, case kept. */
export function deleteNameMatches(typed: string | null | undefined, name: string): boolean {
  return typeof typed === "string" && typed.trim() === name.trim();
}

export function canSaveTenant(name: string, cui: string): boolean {
  return name.trim().length >= 2 && cui.trim().length >= 2;
}

export function tenantPlace(t: Pick<Tenant, "city" | "county">): string {
  return [t.city, t.county].filter((p) => p && p.trim()).join(", ") || "—";
}

export function tenantSmsText(t: Pick<Tenant, "sms_enabled" | "sms_sent_count" | "sms_unbilled_cents" | "sms_currency">): string {
  if (!t.sms_enabled) return "off";
  const sent = `${t.sms_sent_count ?? 0} buc.`;
  return t.sms_unbilled_cents > 0 ? `${sent} · ${centsText(t.sms_unbilled_cents)} ${t.sms_currency}` : sent;
}
