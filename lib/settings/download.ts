// Rules of the download page and of the settings index's forwarding.

export type VisitorSystem = "android" | "mac" | "windows" | "other";

export const FALLBACK_VERSION = "1.3.0";

export function systemFromUserAgent(userAgent: string): VisitorSystem {
  const ua = userAgent.toLowerCase();
  if (ua.includes("android")) return "android";
  if (ua.includes("mac")) return "mac";
  if (ua.includes("win")) return "windows";
  return "other";
}

/** Which desktop button is the primary one: Windows on Windows, none on Android, else macOS. */
export function primaryDesktopButton(system: VisitorSystem): "windows" | "mac" | null {
  if (system === "android") return null;
  return system === "windows" ? "windows" : "mac";
}

/** The store badge that stands out for the visitor. */
export function highlightedBadge(system: VisitorSystem): "google-play" | "app-store" | null {
  if (system === "android") return "google-play";
  if (system === "mac") return "app-store";
  return null;
}

/** The version a manifest answer names, else the fallback. */
export function manifestVersion(answer: unknown): string {
  const version = answer && typeof answer === "object" ? (answer as { version?: unknown }).version : undefined;
  return typeof version === "string" && version.trim() !== "" ? version : FALLBACK_VERSION;
}

/** Reads the manifest without caching; any failure gives the fallback version. */
export async function fetchManifestVersion(url: string, fetcher: typeof fetch = fetch): Promise<string> {
  try {
    const response = await fetcher(url, { cache: "no-store" });
    if (!response.ok) return FALLBACK_VERSION;
    return manifestVersion(await response.json());
  } catch {
    return FALLBACK_VERSION;
  }
}

/** Where the settings index sends a return from an outside page, with the whole query; null = stay. */
export function settingsForwardTarget(search: string): string | null {
  const query = new URLSearchParams(search);
  const whole = query.toString();
  if (query.get("personalizare") === "1") return `/setari/facturare?${whole}`;
  if (query.has("stripe") || query.get("ok") === "anaf" || query.get("err") === "anaf" || (query.has("code") && query.has("state"))) {
    return `/setari/integrari?${whole}`;
  }
  return null;
}
