import { localIsoDate } from "@/lib/sales/due-dates";

export const DOCVIA_CATEGORIES = [
  ["facturi_emise", "Facturi emise"],
  ["facturi_primite", "Facturi primite"],
  ["cheltuieli", "Cheltuieli"],
  ["casa", "Casă"],
  ["banca", "Bancă"],
  ["salarii", "Salarii"],
  ["registre", "Registre"],
  ["parteneri", "Parteneri"],
  ["imobilizari", "Imobilizări"],
] as const;

export type DocviaCategory = (typeof DOCVIA_CATEGORIES)[number][0];

export const docviaCategoryLabel = (key: string): string => DOCVIA_CATEGORIES.find(([k]) => k === key)?.[1] ?? key;

export type Period = { from: string; to: string };

/** The whole previous calendar month, local dates. */
export function previousMonthPeriod(now: Date = new Date()): Period {
  return { from: localIsoDate(new Date(now.getFullYear(), now.getMonth() - 1, 1)), to: localIsoDate(new Date(now.getFullYear(), now.getMonth(), 0)) };
}

const monthName = new Intl.DateTimeFormat("ro-RO", { month: "long", year: "numeric" });

/** The last twelve months, the current one first: "martie 2026", first to last day. */
export function lastTwelveMonths(now: Date = new Date()): Array<Period & { label: string }> {
  return Array.from({ length: 12 }, (_, i) => {
    const first = new Date(now.getFullYear(), now.getMonth() - i, 1);
    const last = new Date(now.getFullYear(), now.getMonth() - i + 1, 0);
    return { label: monthName.format(first), from: localIsoDate(first), to: localIsoDate(last) };
  });
}

/** The SAGA sources of the included categories, issued before received. */
export function sagaSources(included: readonly string[]): Array<"emise" | "primite"> {
  const sources: Array<"emise" | "primite"> = [];
  if (included.includes("facturi_emise")) sources.push("emise");
  if (included.includes("facturi_primite")) sources.push("primite");
  return sources;
}

/** " Export SAGA", marked with the one source when only one is included. */
export function sagaButtonText(sources: readonly string[]): string {
  return sources.length === 1 ? ` Export SAGA (${sources[0]})` : " Export SAGA";
}

/**
 * The password sent with a link form: null keeps the stored one (the field was never typed in),
 * the typed text sets it, and a field typed in and cleared removes it ("").
 */
export function passwordToSend(touched: boolean, typed: string): string | null {
  return touched ? typed : null;
}

/** "Linkul nu expiră": unticked for a new link; for an existing one ticked when it has no expiry. */
export function neverExpiresDefault(link: { expires_at: string | null } | null): boolean {
  return link !== null && link.expires_at === null;
}

/** The tab's stored session of a link: tokens sharing their first 12 characters share it. */
export const docviaSessionKey = (token: string): string => `docvia_s_${token.slice(0, 12)}`;

/** The code field: digits only, at most six. */
export const codeInput = (typed: string): string => typed.replace(/\D/g, "").slice(0, 6);

/** A token that cannot name a link: nothing is asked for it. */
export const unusableToken = (token: string): boolean => token === "" || token === "." || token === "..";

/** "parolă + cod email + cod SMS": the protections of a link, or null without any. */
export function protectionText(link: { has_password: boolean; otp_channels: readonly string[] }): string | null {
  const parts: string[] = [];
  if (link.has_password) parts.push("parolă");
  if (link.otp_channels.includes("email")) parts.push("cod email");
  if (link.otp_channels.includes("sms")) parts.push("cod SMS");
  return parts.length ? parts.join(" + ") : null;
}

