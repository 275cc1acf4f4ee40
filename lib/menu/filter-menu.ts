import { hideableMenuSections } from "./hidden-sections";
import type { AppVariant, FlatMenuEntry, MenuModule, MenuZone } from "./types";

export interface MenuFilterOptions {
  isPlatformAdmin: boolean;
  /** When given, sections of a switchable module show only while it is on. */
  enabledModules?: ReadonlySet<MenuModule> | readonly MenuModule[];
  /** When given, items needing a permission outside it are dropped. */
  permissions?: ReadonlySet<string> | readonly string[];
}

function toSet<T>(values: ReadonlySet<T> | readonly T[]): ReadonlySet<T> {
  return values instanceof Set ? values : new Set(values as readonly T[]);
}

export function filterMenu(zones: readonly MenuZone[], options: MenuFilterOptions): MenuZone[] {
  const modules = options.enabledModules ? toSet(options.enabledModules) : undefined;
  const permissions = options.permissions ? toSet(options.permissions) : undefined;
  const result: MenuZone[] = [];
  for (const zone of zones) {
    if (zone.platformAdmin && !options.isPlatformAdmin) continue;
    if (zone.module && modules && !modules.has(zone.module)) continue;
    if (!permissions) {
      result.push(zone);
      continue;
    }
    const allowed = (p?: string) => !p || permissions.has(p);
    const next: MenuZone = { ...zone };
    if (zone.items) next.items = zone.items.filter((i) => allowed(i.permission));
    if (zone.groups) {
      next.groups = zone.groups
        .map((g) => ({ ...g, items: g.items.filter((i) => allowed(i.permission)) }))
        .filter((g) => g.items.length > 0);
    }
    result.push(next);
  }
  return result;
}

const LITE_ZONES = new Set(["dashboard", "agenda", "sales", "purchases"]);
const LITE_ROUTES = new Set([
  "/clienti",
  "/oportunitati",
  "/facturi",
  "/plati",
  "/furnizori",
  "/comenzi-furnizori",
  "/facturi-furnizori",
  "/nir",
  "/cheltuieli",
]);

export function applyVariant(zones: readonly MenuZone[], variant: AppVariant): MenuZone[] {
  if (variant !== "lite") return [...zones];
  return zones
    .filter((z) => LITE_ZONES.has(z.slug))
    .map((z) => (z.items ? { ...z, items: z.items.filter((i) => LITE_ROUTES.has(i.href)) } : z))
    .filter((z) => Boolean(z.href) || (z.items?.length ?? 0) > 0 || (z.groups?.length ?? 0) > 0);
}

/** Drops the sections the user hid; only the hideable ones can go. */
export function withoutHidden(zones: readonly MenuZone[], hiddenLabels: readonly string[]): MenuZone[] {
  const hideable: readonly string[] = hideableMenuSections;
  const hidden = new Set(hiddenLabels.filter((l) => hideable.includes(l)));
  if (hidden.size === 0) return [...zones];
  return zones.filter((z) => !hidden.has(z.label));
}

export function flattenMenu(zones: readonly MenuZone[]): FlatMenuEntry[] {
  const entries: FlatMenuEntry[] = [];
  for (const zone of zones) {
    const base = { zoneLabel: zone.label, zoneSlug: zone.slug };
    if (zone.href && !zone.items && !zone.groups) {
      entries.push({ ...base, label: zone.label, href: zone.href, icon: zone.icon });
    }
    for (const i of zone.items ?? []) {
      entries.push({ ...base, label: i.label, href: i.href, comingSoon: i.comingSoon, icon: i.icon });
    }
    for (const g of zone.groups ?? []) {
      for (const i of g.items) {
        entries.push({
          ...base,
          groupLabel: g.label,
          label: i.label,
          href: i.href,
          comingSoon: i.comingSoon,
          icon: i.icon,
        });
      }
    }
  }
  return entries;
}
