"use client";

import { useSyncExternalStore } from "react";
import { pathSegment } from "./path-segment";

function subscribe(onChange: () => void): () => void {
  window.addEventListener("popstate", onChange);
  return () => window.removeEventListener("popstate", onChange);
}

/** The segment a dynamic page was exported with. */
const EXPORTED_SEGMENT = "_";

/**
 * The n-th path segment of the real address. A dynamic page is exported once under "_"
 * and served for every id, so the id lives in the browser's path, not in the route.
 * While the page is drawn at export and hydrated the answer is "_", as the exported
 * markup was drawn with it (the router's own path is already the real one by then);
 * the real segment follows right after.
 */
export function usePathSegment(n: number): string {
  return useSyncExternalStore(
    subscribe,
    () => pathSegment(window.location.pathname, n),
    () => EXPORTED_SEGMENT,
  );
}
