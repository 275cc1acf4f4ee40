"use client";

import { usePathname } from "next/navigation";
import { pathSegment } from "./path-segment";
import { useAfterHydration } from "./use-after-hydration";

/** The segment a dynamic page was exported with. */
const EXPORTED_SEGMENT = "_";

/**
 * The n-th path segment of the real address. A dynamic page is exported once under "_"
 * and served for every id, so the id lives in the browser's path, not in the route.
 * While the page is drawn at export and hydrated the answer is "_", as the exported
 * markup was drawn with it; after that the router's path gives it. The browser's own
 * address is not read: after an in-app move it still holds the previous page's path
 * while the new page is first drawn, and that page would ask for the previous id.
 */
export function usePathSegment(n: number): string {
  const routerPath = usePathname();
  const hydrated = useAfterHydration(() => true, false);
  return hydrated ? pathSegment(routerPath ?? "", n) : EXPORTED_SEGMENT;
}
