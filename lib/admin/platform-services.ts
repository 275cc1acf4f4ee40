import { dividedBy, exact, times, toCents, type Exact } from "@/lib/sales/exact";

const MILLION = exact(1_000_000);

function readable(text: string | number | null | undefined): number | null {
  if (typeof text === "number") return Number.isFinite(text) ? text : null;
  const value = (text ?? "").trim().replace(",", ".");
  if (!value) return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

/** A typed number, or the field's default when empty or unreadable. */
export function numberOr(text: string | number | null | undefined, fallback: number): number {
  return readable(text) ?? fallback;
}

/** A typed whole number (rounded), or the default. */
export function integerOr(text: string | number | null | undefined, fallback: number): number {
  const n = readable(text);
  return n === null ? fallback : Math.round(n);
}

/** Typed price → whole cents, halves up, computed on the decimal written (0.055 → 6). */
export function priceToCents(text: string): number {
  return Number(toCents(exact(readable(text) ?? 0)));
}

/** Typed price → millionths of the unit, rounded (3 → 3,000,000). */
export function priceToMicros(text: string): number {
  return Number(toCents(times(exact(readable(text) ?? 0), exact(10_000))));
}

const twoDecimals = (value: Exact) => (Number(toCents(value)) / 100).toFixed(2);

/** Cents shown as units with two decimals. */
export function centsText(cents: number | null | undefined): string {
  return twoDecimals(dividedBy(exact(cents ?? 0), exact(100)));
}

/** Millionths shown as units with two decimals, halves up. */
export function microsText(micros: number | null | undefined): string {
  return twoDecimals(dividedBy(exact(micros ?? 0), MILLION));
}

/** The AI balance counts millionths of a cent. */
export function microCentsText(micros: number | null | undefined): string {
  return twoDecimals(dividedBy(exact(micros ?? 0), exact(100_000_000)));
}

/** A provider price (millionths per million tokens) with the platform's markup, two decimals. */
export function withMarkupText(micros: number | null | undefined, markupPercent: number): string {
  const price = dividedBy(exact(micros ?? 0), MILLION);
  const factor = dividedBy(exact(100 + (Number.isFinite(markupPercent) ? markupPercent : 0)), exact(100));
  return twoDecimals(times(price, factor));
}

/** The test SMS number in international form; default country 40. Empty when there are no digits. */
export function normalizePhoneE164(input: string): string {
  const text = input.trim();
  if (!text) return "";
  const digits = text.replace(/\D/g, "");
  if (!digits) return "";
  if (text.startsWith("+")) return `+${digits}`;
  if (digits.startsWith("00")) return `+${digits.slice(2)}`;
  if (digits.startsWith("40")) return `+${digits}`;
  if (digits.startsWith("0")) return `+40${digits.slice(1)}`;
  return `+40${digits}`;
}

/** A secret typed into a write-only field, or nothing to send. */
export function typedSecret(value: string): string | undefined {
  const trimmed = value.trim();
  return trimmed ? trimmed : undefined;
}

/** Credentials that travel as a pair: both when either is typed, else neither. */
export function typedPair<A extends string, B extends string>(a: A, aValue: string, b: B, bValue: string): Partial<Record<A | B, string>> {
  const first = aValue.trim();
  const second = bValue.trim();
  if (!first && !second) return {};
  return { [a]: first, [b]: second } as Record<A | B, string>;
}

/** "Stare: …" of the reCAPTCHA panel. */
export function recaptchaState(s: { configured?: boolean; enabled?: boolean } | undefined): string {
  return s?.configured ? "activ și configurat" : s?.enabled ? "activat dar incomplet" : "inactiv";
}

/** "Stare: …" of the satellite and open-banking panels. */
export function credentialsState(s: { configured?: boolean; is_active?: boolean } | undefined): string {
  return s?.configured ? "activ și configurat" : s?.is_active ? "activat dar fără chei" : "inactiv";
}

/** Where the platform's card key comes from. */
export function stripeKeySource(s: { is_active?: boolean; secret_set?: boolean; using_env_fallback?: boolean } | undefined): string {
  if (s?.is_active && s.secret_set) return "Admin (DB)";
  if (s?.using_env_fallback) return "Mediu (.env)";
  return "—";
}

export type SmtpSecurity = "tls" | "ssl" | "none";

export function smtpSecurityOf(s: { use_tls?: boolean; use_ssl?: boolean } | undefined): SmtpSecurity {
  return s?.use_ssl ? "ssl" : s?.use_tls ? "tls" : "none";
}
