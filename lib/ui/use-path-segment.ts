"use client";

import { useSyncExternalStore } from "react";
import { usePathname } from "next/navigation";
import { pathSegment } from "./path-segment";

function subscribe(onChange: () => void): () => void {
  window.addEventListener("popstate", onChange);
  return () => window.removeEventListener("popstate", onChange);
}

/**
 * The n-th path segment of the real address. A dynamic page is exported once under "_"
 * and served for every id, so the id lives in the browser's path, not in the route.
 */
export function usePathSegment(n: number): string {
  const routePath = usePathname() ?? "";
  return useSyncExternalStore(
    subscribe,
    () => pathSegment(window.location.pathname, n),
    () => pathSegment(routePath, n),
  );
}
