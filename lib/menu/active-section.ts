import type { MenuZone } from "./types";

function matches(href: string | undefined, path: string): boolean {
  if (!href || href === "#") return false;
  return path === href || path.startsWith(href.endsWith("/") ? href : href + "/");
}

/**
 * The slug of the section whose own href or one of whose item hrefs matches the path
 * longest (equal, or a prefix followed by "/"). Earlier sections win ties.
 */
export function sectionForPath(zones: readonly MenuZone[], path: string): string | undefined {
  let best: string | undefined;
  let bestLength = -1;
  const consider = (slug: string, href: string | undefined) => {
    if (matches(href, path) && href!.length > bestLength) {
      best = slug;
      bestLength = href!.length;
    }
  };
  for (const zone of zones) {
    consider(zone.slug, zone.href);
    for (const i of zone.items ?? []) consider(zone.slug, i.href);
    for (const g of zone.groups ?? []) for (const i of g.items) consider(zone.slug, i.href);
  }
  return best;
}

/** Trailing slashes of the static export do not change which page this is. */
export function normalizePath(path: string): string {
  const trimmed = path.length > 1 ? path.replace(/\/+$/, "") : path;
  return trimmed || "/";
}
