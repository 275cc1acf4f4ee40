import type { HelpBlock, HelpOverride } from "@/lib/help/types";
import { apiClient } from "./client";

/** An operator's rewrite of a help article, as the editor keeps it. */
export interface DocOverride extends HelpOverride {
  title: string;
  summary: string;
  published?: boolean;
  updated_at?: string;
}

export const docsApi = {
  /** The published overrides every client applies; no session needed. */
  overrides: () => apiClient.get<HelpOverride[]>("/docs/overrides", { expect: "list" }),
  adminList: () => apiClient.get<DocOverride[]>("/admin/docs/overrides", { expect: "list" }),
  upsert: (override: { route: string; title: string; summary: string; blocks: HelpBlock[] }) =>
    apiClient.post<DocOverride>("/admin/docs/override", { ...override, published: true }, { queueOffline: true }),
  remove: (route: string) => apiClient.delete<void>(`/admin/docs/override?route=${encodeURIComponent(route)}`, { queueOffline: true }),
};

/** The clients' override list, fresh for five minutes and never retried. */
export const docOverridesQuery = {
  queryKey: ["doc-overrides"],
  queryFn: () => docsApi.overrides(),
  staleTime: 300_000,
  retry: false,
} as const;
