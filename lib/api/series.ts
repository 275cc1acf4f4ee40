import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

/** The kinds of document a numbering series belongs to. */
export type DocumentType = "invoice" | "proforma" | "receipt" | "delivery_note" | "offer" | "contract";

export interface DocumentSeries {
  id: number;
  document_type: DocumentType | string;
  code: string;
  number_prefix: string | null;
  next_number: number;
  /** Digits the number is zero-filled to (1–10). */
  number_padding: number;
  is_default: boolean;
  is_active: boolean;
}

export interface DocumentSeriesCreate {
  document_type: DocumentType | string;
  code: string;
  number_prefix: string;
  next_number: number;
  number_padding: number;
  is_default: boolean;
}

export const allSeriesQueryKey = ["all-series"] as const;
export const seriesQueryKey = (type: DocumentType | string) => ["series", type] as const;

export const seriesApi = {
  list: (documentType?: DocumentType | string) =>
    apiClient.get<DocumentSeries[]>(`/serii${buildQueryString({ document_type: documentType })}`, { expect: "list" }),
  create: (body: DocumentSeriesCreate) => apiClient.post<DocumentSeries>("/serii", body, { queueOffline: true }),
  update: (id: number, fields: Partial<Omit<DocumentSeries, "id">>) => apiClient.patch<DocumentSeries>(apiPath`/serii/${id}`, fields, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<{ message?: string } | undefined>(apiPath`/serii/${id}`, { queueOffline: true }),
};
