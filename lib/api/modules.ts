import { apiClient } from "./client";

/** A switchable business module: on or off, and its features one by one. */
export interface ModuleStatus {
  enabled?: boolean;
  features?: Record<string, boolean>;
}

export interface ModuleSwitchApi {
  status(): Promise<ModuleStatus>;
  toggle(enabled: boolean, features?: Record<string, boolean>): Promise<ModuleStatus>;
}

function moduleApi(base: string): ModuleSwitchApi {
  return {
    status: () => apiClient.get<ModuleStatus>(`${base}/status`, { expect: { object: { enabled: "flag", features: "object" } } }),
    // The main switch sends only `enabled`; a feature switch adds the one feature it changes.
    toggle: (enabled, features) => apiClient.post<ModuleStatus>(`${base}/activare`, features ? { enabled, features } : { enabled }, { queueOffline: true }),
  };
}

export const transportModuleApi = moduleApi("/transport/modul");
export const agriModuleApi = moduleApi("/agricultura/modul");

/** The status query of a module, the key the menu and the settings page share. */
export function moduleStatusQueryKey(module: "transport" | "agricultura", companyId: unknown): unknown[] {
  return [`${module}-module-status`, companyId];
}
