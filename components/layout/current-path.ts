import { normalizePath } from "@/lib/menu/active-section";

/** The real address's path (dynamic pages are exported under "_", so the route's path is not it). */
export function currentPath(): string | undefined {
  if (typeof window === "undefined") return undefined;
  const path = window.location.pathname;
  return path ? normalizePath(path) : undefined;
}

export function loginRedirectTarget(path: string | undefined): string {
  return "/login?next=" + encodeURIComponent(path || "/dashboard");
}
