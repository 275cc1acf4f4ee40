import { getApiBase } from "@/lib/api/api-base";
import { isDesktopShell } from "@/lib/desktop/bridge";

export function originFromApiBase(base: string): string {
  return base.replace(/\/api\/?$/, "");
}

/** Where public links point: the service's own origin inside the desktop program, else this page's. */
export function publicOrigin(): string {
  if (isDesktopShell()) return originFromApiBase(getApiBase());
  return typeof window === "undefined" ? "" : window.location.origin;
}
