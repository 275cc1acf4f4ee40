import { isDesktopShell } from "@/lib/desktop/bridge";

const DEFAULT_SERVICE_ORIGIN = "https://app.lom.ro";

/** The ERP service's origin, fixed at build time. */
export function serviceOrigin(): string {
  const configured = process.env.NEXT_PUBLIC_SERVICE_ORIGIN;
  return (configured && configured.trim() ? configured.trim() : DEFAULT_SERVICE_ORIGIN).replace(/\/+$/, "");
}

function isPrivateIpv4(host: string): boolean {
  const match = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(host);
  if (!match) return false;
  const [a, b, c, d] = match.slice(1).map(Number);
  if ([a, b, c, d].some((part) => part > 255)) return false;
  return a === 10 || (a === 172 && b >= 16 && b <= 31) || (a === 192 && b === 168);
}

/** True for page hosts where a developer runs the service next to the client. */
export function isLocalDevelopmentHost(host: string): boolean {
  return host === "localhost" || host === "127.0.0.1" || isPrivateIpv4(host);
}

export interface PageLocation {
  protocol: string;
  hostname: string;
}

/**
 * The API base: inside the desktop program always the service's (its page host is
 * "localhost" too); in a browser on a local or private host that host on port 8000;
 * elsewhere the service's.
 */
export function apiBaseFor(desktop: boolean, page: PageLocation | null, origin = serviceOrigin()): string {
  if (!desktop && page && isLocalDevelopmentHost(page.hostname)) {
    return `${page.protocol}//${page.hostname}:8000/api`;
  }
  return `${origin}/api`;
}

export function computeApiBase(): string {
  const page = typeof window !== "undefined" && window.location ? window.location : null;
  return apiBaseFor(isDesktopShell(), page);
}

let apiBase: string | null = null;

/** Computed once for the page's life. */
export function getApiBase(): string {
  if (apiBase === null) apiBase = computeApiBase();
  return apiBase;
}

/** Forgets the computed base (tests install or remove the shell between cases). */
export function resetApiBase(): void {
  apiBase = null;
}

/** The origin of the API base, or null when it cannot be parsed. */
export function apiOrigin(): string | null {
  try {
    return new URL(getApiBase()).origin;
  } catch {
    return null;
  }
}

/** True when a URL points at the API base's origin, the only place credentials go. */
export function isApiOriginUrl(url: string): boolean {
  const origin = apiOrigin();
  if (!origin) return false;
  try {
    return new URL(url).origin === origin;
  } catch {
    return false;
  }
}

/** A path that starts with "http" is used as it stands; any other is appended to the base. */
export function resolveApiUrl(pathOrUrl: string): string {
  return /^https?:\/\//i.test(pathOrUrl) ? pathOrUrl : getApiBase() + pathOrUrl;
}
