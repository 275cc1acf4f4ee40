import { apiClient } from "@/lib/api/client";

export type SmsDocumentType = "invoice" | "proforma" | "offer";

/** The customer gets a text with the document's details; the service answers the number it went to. */
export const documentSmsApi = {
  send: (docType: SmsDocumentType, docId: number | string) =>
    apiClient.post<{ to?: string }>("/notificari/document-sms", { doc_type: docType, doc_id: String(docId) }, { queueOffline: true }),
};
