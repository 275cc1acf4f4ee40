"use client";

import { useQuery } from "@tanstack/react-query";
import { agriModuleApi, moduleStatusQueryKey, transportModuleApi } from "@/lib/api/modules";
import { useAuthStore } from "@/lib/auth/store";
import type { MenuModule } from "./types";

const FRESH_MS = 300_000;

/** One switch, under the key every reader of it shares (the menu, the dashboard). */
export function useModuleStatus(module: MenuModule, companyId: unknown): boolean {
  const query = useQuery({
    queryKey: moduleStatusQueryKey(module, companyId),
    queryFn: () => (module === "transport" ? transportModuleApi : agriModuleApi).status(),
    enabled: companyId !== null && companyId !== undefined,
    staleTime: FRESH_MS,
    retry: false,
  });
  return query.data?.enabled === true;
}

/** The company's switchable modules that are on; an unknown state counts as off. */
export function useEnabledModules(): MenuModule[] {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const transport = useModuleStatus("transport", companyId);
  const agri = useModuleStatus("agricultura", companyId);
  const enabled: MenuModule[] = [];
  if (transport) enabled.push("transport");
  if (agri) enabled.push("agricultura");
  return enabled;
}
