import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";
import { declareRecordReads } from "@/lib/offline/record-reads";

/** A company the business buys from. */
export interface Supplier {
  id: number;
  /** The commercial name. */
  name: string;
  cui: string;
  legal_name: string;
  vat_number: string;
  registration_number: string;
  email: string;
  phone: string;
  contact_person: string;
  country: string;
  address: string;
  city: string;
  county: string;
  postal_code: string;
  iban: string;
  bank_name: string;
  notes: string;
  is_active: boolean;
}

export type SupplierWrite = Omit<Supplier, "id">;

export interface SupplierListFilters {
  q?: string;
  is_active?: boolean;
  limit?: number;
  offset?: number;
}

export const suppliersApi = {
  /** A plain list (the pickers); a picker that meets an envelope takes its `items`. */
  list: (q = "") => apiClient.get<Supplier[]>(`/furnizori${buildQueryString({ q })}`, { expect: "list" }),
  listFull: (filters: SupplierListFilters = {}) => apiClient.get<ListResponse<Supplier>>(`/furnizori/full${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<Supplier>(apiPath`/furnizori/${id}`, { expect: { object: { id: "number", name: "text", cui: "text", legal_name: "text" } } }),
  create: (body: SupplierWrite) => apiClient.post<Supplier>("/furnizori", body, { queueOffline: true }),
  update: (id: number, body: SupplierWrite) => apiClient.patch<Supplier>(apiPath`/furnizori/${id}`, body, { queueOffline: true }),
  /** Deactivates: the supplier's history stays. */
  delete: (id: number) => apiClient.delete<unknown>(apiPath`/furnizori/${id}`, { queueOffline: true }),
};

// The register lists suppliers from /furnizori/full, beside the pickers' /furnizori. A deleted
// supplier is only deactivated: the register keeps it, inactive; the pickers list active ones.
declareRecordReads("/furnizori", { lists: ["/furnizori/full"], deleteLeaves: { is_active: false }, deleteUnlisted: ["/furnizori"] });

/** The suppliers of a picker, whether the answer is a plain list or an envelope. */
export function supplierItems(answer: Supplier[] | ListResponse<Supplier> | null | undefined): Supplier[] {
  if (!answer) return [];
  return Array.isArray(answer) ? answer : answer.items;
}
