import type { LucideIcon } from "lucide-react";

/** A switchable per-company module that can hide a whole menu section. */
export type MenuModule = "transport" | "agricultura";

export interface MenuItem {
  label: string;
  /** "#" for an entry that is not available yet. */
  href: string;
  icon: LucideIcon;
  permission?: string;
  comingSoon?: boolean;
}

export interface MenuGroup {
  label: string;
  items: MenuItem[];
}

export interface MenuZone {
  slug: string;
  label: string;
  icon: LucideIcon;
  href?: string;
  essential?: boolean;
  module?: MenuModule;
  items?: MenuItem[];
  groups?: MenuGroup[];
  platformAdmin?: boolean;
}

export type AppVariant = "pro" | "lite";

/** One navigable menu entry, as the command palette and the help model see it. */
export interface FlatMenuEntry {
  label: string;
  href: string;
  zoneLabel: string;
  zoneSlug: string;
  groupLabel?: string;
  comingSoon?: boolean;
  icon: LucideIcon;
}
