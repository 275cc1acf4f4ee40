import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export interface AgentReportRow {
  agent_id: number;
  agent: string;
  /** Sales with VAT. */
  total: string | number;
  /** The commission's base. */
  net: string | number;
  commission: string | number;
}

export const salesAgentsApi = {
  report: (year: number, month: number, commission_pct: number) =>
    apiClient.get<{ rows: AgentReportRow[] }>(`/agenti-vanzari/raport${buildQueryString({ year, month, commission_pct })}`, { expect: { object: { rows: "list" } } }),
  /** Without an agent, clears the invoice's agent. */
  setAgent: (invoice: number | string, agent?: number | null) =>
    apiClient.post<unknown>(apiPath`/agenti-vanzari/factura/${invoice}/agent` + buildQueryString({ agent_id: agent ?? undefined }), undefined, { queueOffline: true }),
};
