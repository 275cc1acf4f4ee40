import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type ClientType = "company" | "individual";

/** The customer record. */
export interface Client {
  id: number;
  type: ClientType;
  name: string;
  legal_name?: string | null;
  cui?: string | null;
  vat_number?: string | null;
  registration_number?: string | null;
  /** Personal numeric code of an individual. */
  tax_id?: string | null;
  is_vat_payer?: boolean;
  email?: string | null;
  phone?: string | null;
  contact_person?: string | null;
  /** Two letters, "RO" by default. */
  country?: string | null;
  address?: string | null;
  city?: string | null;
  county?: string | null;
  postal_code?: string | null;
  iban?: string | null;
  bank_name?: string | null;
  /** 0–365, or null for the company default. */
  payment_term_days?: number | null;
  /** Null means standard prices. */
  price_list_id?: number | null;
  notes?: string | null;
  is_active?: boolean;
}

export type ClientWrite = Omit<Client, "id">;

export interface ClientListParams {
  q?: string;
  is_active?: boolean;
  type?: ClientType;
  limit?: number;
  offset?: number;
}

export const clientsQueryKey = ["clients"] as const;
export const clientsPickerQueryKey = ["clients-picker"] as const;

export const clientsApi = {
  list: (params: ClientListParams = {}) => apiClient.get<ListResponse<Client>>(`/clienti${buildQueryString(params)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number | string) => apiClient.get<Client>(apiPath`/clienti/${id}`, { expect: { object: { id: "number", type: "text", name: "text" } } }),
  create: (body: ClientWrite) => apiClient.post<Client>("/clienti", body, { queueOffline: true }),
  update: (id: number | string, body: Partial<ClientWrite>) => apiClient.patch<Client>(apiPath`/clienti/${id}`, body, { queueOffline: true }),
  /** Deactivates: the customer's documents keep their data. */
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/clienti/${id}`, { queueOffline: true }),
  /** E-mails the customer a link to set a portal password. */
  inviteToPortal: (client_id: number) => apiClient.post<{ invite_url: string }>("/admin/portal-client/invite", { client_id }, { queueOffline: false }),
  setPortalPassword: (client_id: number, password: string, send_email = false) =>
    apiClient.post<{ email_sent: boolean; email?: string }>("/admin/portal-client/set-password", { client_id, password, send_email }, { carriesSecret: true }),
};

// A deleted customer is only deactivated: its documents keep their data, and it stays listed inactive.
declareRecordReads("/clienti", { deleteLeaves: { is_active: false } });
