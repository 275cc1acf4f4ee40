import { apiClient } from "@/lib/api/client";
import { downloadAuthenticatedFile } from "./client";
import { apiPath } from "@/lib/api/url";
import type { EfacturaStatus } from "@/lib/efactura/status";

export interface EfacturaInvoiceStatus {
  efactura_status: EfacturaStatus | string;
  efactura_upload_id?: string | null;
  efactura_sent_at?: string | null;
  is_storno?: boolean | null;
  /** For a storno: whether the invoice it cancels was itself reported. */
  original_in_spv?: boolean | null;
}

export interface AnafIntegrationStatus {
  connected: boolean;
  auto_send: boolean;
  /** Whether the platform has ANAF's OAuth set up; missing counts as true. */
  platform_configured?: boolean;
  /** "test" when missing. */
  env?: "test" | "prod" | string;
  /** When the authorisation expires. */
  expires_at?: string | null;
  [more: string]: unknown;
}

export const eFacturaApi = {
  getIntegrationStatus: () => apiClient.get<AnafIntegrationStatus>("/integrations/anaf/status", { expect: { object: { connected: "flag", auto_send: "flag" } } }),
  connect: () => apiClient.get<{ authorize_url?: string | null }>("/integrations/anaf/connect", { expect: { object: { authorize_url: "text" } } }),
  disconnect: () => apiClient.post<unknown>("/integrations/anaf/disconnect", undefined, { queueOffline: true }),
  /** Imports the received invoices of the last `days` days from the private space. */
  syncSpv: (days = 30) => apiClient.post<{ message?: string; [more: string]: unknown }>("/integrations/anaf/sync-spv", { days }, { queueOffline: false }),
  setAutoSend: (enabled: boolean) => apiClient.post<{ auto_send: boolean }>("/integrations/anaf/auto-send", { enabled }, { queueOffline: true }),
  sendInvoice: (id: number | string) => apiClient.post<{ upload_id: string }>(apiPath`/integrations/anaf/invoices/${id}/send`, undefined, { queueOffline: false }),
  /** With `refresh` the service asks ANAF now instead of answering what it holds. */
  getInvoiceStatus: (id: number | string, refresh = false) =>
    apiClient.get<EfacturaInvoiceStatus>(apiPath`/integrations/anaf/invoices/${id}/status` + (refresh ? "?refresh=true" : ""), { expect: { object: { efactura_status: "text" } } }),
  downloadAnswer: (id: number | string, filename: string) =>
    downloadAuthenticatedFile(apiPath`/integrations/anaf/invoices/${id}/download`, { download: true, filename }),
};
