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

/** Raster image kinds shown as images; an SVG can carry scripts and is framed like any other file. */
const IMAGE_TYPES: Record<string, string> = { png: "image/png", jpg: "image/jpeg", jpeg: "image/jpeg", gif: "image/gif", webp: "image/webp", bmp: "image/bmp" };

/**
 * How a preview is shown. A PDF or a raster image is re-typed by its kind, so the frame can only
 * render it as that; every other kind goes into a frame without scripts or same-origin, since a
 * blob URL belongs to this page's origin (which holds the session and reaches the native bridge).
 */
export function previewPlan(kind: string): { type: string | null; sandboxed: boolean } {
  const k = kind.toLowerCase();
  if (k === "pdf") return { type: "application/pdf", sandboxed: false };
  if (IMAGE_TYPES[k]) return { type: IMAGE_TYPES[k], sandboxed: false };
  return { type: null, sandboxed: true };
}

/** A blob ready for the preview frame, re-typed where the plan says so. */
export function previewBlob(blob: Blob, kind: string): Blob {
  const { type } = previewPlan(kind);
  return type ? new Blob([blob], { type }) : blob;
}

/** "parolă + cod email + cod SMS": the protections of a link, or null without any. */
export function protectionText(link: { has_password: boolean; otp_channels: readonly string[] }): string | null {
  const parts: string[] = [];
  if (link.has_password) parts.push("parolă");
  if (link.otp_channels.includes("email")) parts.push("cod email");
  if (link.otp_channels.includes("sms")) parts.push("cod SMS");
  return parts.length ? parts.join(" + ") : null;
}

/** The file name of a Content-Disposition header, else null. */
export function dispositionFilename(header: string | null): string | null {
  if (!header) return null;
  const star = /filename\*\s*=\s*(?:UTF-8'')?([^;]+)/i.exec(header);
  if (star) {
    try {
      return sanitizeName(decodeURIComponent(star[1].trim().replace(/^"|"$/g, "")));
    } catch {
      // fall through to the plain name
    }
  }
  const plain = /filename\s*=\s*("([^"]*)"|[^;]+)/i.exec(header);
  const name = plain ? (plain[2] ?? plain[1]).trim() : "";
  return name ? sanitizeName(name) : null;
}

/** Only the last part of a name, so a header cannot point the save elsewhere. */
function sanitizeName(name: string): string | null {
  const last = name.split(/[\\/]/).pop()?.trim() ?? "";
  return last && last !== "." && last !== ".." ? last : null;
}
