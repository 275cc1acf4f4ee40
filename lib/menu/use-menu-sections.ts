"use client";

import { useMemo } from "react";
import { useAuthStore } from "@/lib/auth/store";
import { useAppVariant } from "@/lib/ui/app-variant";
import { applyVariant, filterMenu, flattenMenu, withoutHidden } from "./filter-menu";
import { adminZone, menuZones, settingsZone } from "./menu-zones";
import type { FlatMenuEntry, MenuZone } from "./types";
import { useEnabledModules } from "./use-module-switches";
import { useHiddenMenuLabels } from "./use-hidden-menu-labels";

export interface MenuSections {
  /** The main sections after module switches, operator flag, variant and hidden labels. */
  main: MenuZone[];
  settings: MenuZone;
  /** For platform operators only. */
  admin: MenuZone | null;
  isPlatformAdmin: boolean;
  /** What the command palette navigates: main sections by module switches only, settings, admin. */
  paletteEntries: FlatMenuEntry[];
}

export function useMenuSections(): MenuSections {
  const isPlatformAdmin = useAuthStore((s) => s.user?.is_platform_admin === true);
  const enabledModules = useEnabledModules();
  const modulesKey = enabledModules.join(",");
  const { variant } = useAppVariant();
  const hidden = useHiddenMenuLabels();
  const hiddenKey = hidden.join("\u0000");

  return useMemo(() => {
    const modules = modulesKey ? (modulesKey.split(",") as MenuSections["main"][number]["module"][]) : [];
    const filtered = filterMenu(menuZones, { isPlatformAdmin, enabledModules: modules.filter((m) => m !== undefined) });
    const main = withoutHidden(applyVariant(filtered, variant), hiddenKey ? hiddenKey.split("\u0000") : []);
    const admin = isPlatformAdmin ? adminZone : null;
    const paletteEntries = flattenMenu([...filtered, settingsZone, ...(admin ? [admin] : [])]);
    return { main, settings: settingsZone, admin, isPlatformAdmin, paletteEntries };
  }, [isPlatformAdmin, modulesKey, variant, hiddenKey]);
}
