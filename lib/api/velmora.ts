import { apiClient } from "./client";

export interface VelmoraStatus {
  available: boolean;
  connected: boolean;
  base_url?: string | null;
  vat_rate?: number | null;
}

/** Secrets travel only here, on the way in; the service never answers them. */
export interface VelmoraConnectRequest {
  base_url: string;
  api_key: string;
  webhook_secret: string;
  vat_rate: number;
  shop_slug: string;
}

export interface VelmoraCleanup {
  orders: number;
  draft_invoices: number;
  clients: number;
  skipped_issued: Array<{ order: string }>;
}

/** Which companies may use the private webshop integration (operators only). */
export interface VelmoraAccessRow {
  company_id: number;
  name: string;
  available: boolean;
}

export const velmoraStatusQueryKey = (companyId: unknown) => ["velmora-integration-status", companyId];

export const velmoraApi = {
  getStatus: () => apiClient.get<VelmoraStatus>("/integrations/velmora/status", { expect: { object: { available: "flag", connected: "flag" } } }),
  connect: (request: VelmoraConnectRequest) => apiClient.post<VelmoraStatus>("/integrations/velmora/connect", request, { carriesSecret: true }),
  test: () => apiClient.post<{ ok?: boolean; message?: string }>("/integrations/velmora/test", {}, { queueOffline: false }),
  disconnect: () => apiClient.post<unknown>("/integrations/velmora/disconnect", {}, { queueOffline: true }),
  reconcile: () => apiClient.post<{ imported: number; fetched: number }>("/integrations/velmora/reconcile", {}, { queueOffline: false }),
  cleanupImports: (dryRun: boolean) => apiClient.post<VelmoraCleanup>(`/integrations/velmora/cleanup-imports?dry_run=${dryRun}`, {}, dryRun ? { changesData: false, queueOffline: false } : { queueOffline: true }),
  adminGetAccess: () => apiClient.get<VelmoraAccessRow[]>("/admin/integrations/velmora/access", { expect: "list" }),
  adminSetAccess: (companyId: number, enabled: boolean) =>
    apiClient.post<unknown>("/admin/integrations/velmora/access", { company_id: companyId, enabled }, { queueOffline: true }),
};
