import { apiClient, fetchAuthenticatedText } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";
import { declareRecordReads } from "@/lib/offline/record-reads";

export type SalesDocumentType = "invoice" | "proforma" | "delivery_note";

export type EfacturaStatus = "not_sent" | "pending" | "uploaded" | "validated" | "rejected" | "error";

/** One line of a sales document as sent in `items`. */
export interface InvoiceItem {
  name: string;
  description?: string | null;
  /** "buc" by default. */
  unit?: string | null;
  quantity: number | string;
  /** Without VAT. */
  unit_price: number | string;
  /** Percent. */
  vat_rate: number | string;
  /** Percent, two decimals. */
  discount_percent?: number | string | null;
}

/** Invoices, proformas and delivery notes; amounts are decimal strings, dates ISO calendar dates. */
export interface Invoice {
  id: number;
  document_type: SalesDocumentType;
  series_id: number | null;
  /** The series code and the number; the number is the text after the last "-". */
  document_number: string;
  client_id: number | null;
  client_name?: string | null;
  client_cui?: string | null;
  issue_date: string;
  due_date: string | null;
  currency: string;
  exchange_rate?: number | string | null;
  subtotal: string;
  discount_amount: string;
  vat_total: string;
  total: string;
  paid_amount?: string;
  status?: string;
  notes?: string | null;
  sales_agent_id?: number | null;
  items?: InvoiceItem[];
  efactura_status?: EfacturaStatus | string | null;
  efactura_upload_id?: string | null;
  efactura_sent_at?: string | null;
  is_storno?: boolean;
  is_storned?: boolean;
  storno_of_number?: string | null;
  original_in_spv?: boolean;
  is_recurring_template?: boolean;
  source_recurring_id?: number | null;
  public_token?: string | null;
  has_receipts?: boolean;
}

/** What a page sends to issue a document: the form's payload plus its kind and status. */
export interface InvoiceCreate {
  document_type: SalesDocumentType;
  status?: string;
  client_id: number;
  series_id: number;
  items: InvoiceItem[];
  issue_date: string;
  due_date: string | null;
  currency: string;
  exchange_rate?: number;
  notes?: string;
  sales_agent_id?: number | null;
  discount_amount?: number;
  number?: number;
}

export interface InvoiceUpdate {
  issue_date?: string;
  due_date?: string | null;
  notes?: string;
  number?: number;
}

/** A line used on an earlier document, offered again by the line picker. */
export interface ItemHistoryEntry {
  name: string;
  description?: string | null;
  unit?: string | null;
  vat_rate?: number | null;
  unit_price?: number | string | null;
}

export interface InvoiceReceipts {
  receipts: { receipt_id: number; document_number: string }[];
  count: number;
}

export interface InvoiceTemplate {
  id: string;
  name: string;
  description?: string;
}

export const invoiceTemplatesQueryKey = ["invoice-templates"] as const;
export const invoiceTemplateDemoQueryKey = (id: string) => ["invoice-template-demo", id] as const;

export const invoicesApi = {
  get: (id: number | string) => apiClient.get<Invoice>(apiPath`/facturi/${id}`, { expect: { object: { id: "number", document_type: "text", series_id: "number", document_number: "text" } } }),
  create: (body: InvoiceCreate) => apiClient.post<Invoice>("/facturi", body, { queueOffline: true }),
  update: (id: number | string, body: InvoiceUpdate) => apiClient.patch<Invoice>(apiPath`/facturi/${id}`, body, { queueOffline: true }),
  replaceItems: (id: number | string, items: InvoiceItem[], discount: number) =>
    apiClient.put<Invoice>(apiPath`/facturi/${id}/items`, { items, discount_amount: discount }, { queueOffline: true }),
  itemsHistory: (q?: string) => apiClient.get<ItemHistoryEntry[]>(`/facturi/items-history${buildQueryString({ q })}`, { expect: "list" }),
  listReceipts: (id: number | string) => apiClient.get<InvoiceReceipts>(apiPath`/facturi/${id}/receipts`, { expect: { object: { receipts: "list", count: "number" } } }),
  /** The service's HTML rendering of the document (optionally with its receipts, or in another template). */
  previewHtml: (id: number | string, options: { withReceipts?: boolean; template?: string } = {}) =>
    fetchAuthenticatedText(
      apiPath`/facturi/${id}/preview` + buildQueryString({ with_receipts: options.withReceipts ? "true" : undefined, template: options.template }),
    ),
  receiptPreviewHtml: (receiptId: number | string) => fetchAuthenticatedText(apiPath`/chitante/${receiptId}/preview`),
  /** The PDF path of a preview mode: the invoice, with its receipts, or the receipts alone. */
  pdfPath: (id: number | string, mode: "invoice" | "with_receipts" | "receipts" = "invoice") =>
    apiPath`/facturi/${id}/pdf` + (mode === "invoice" ? "" : `?mode=${mode}`),
  listTemplates: () => apiClient.get<InvoiceTemplate[]>("/facturi/templates/list", { expect: "list" }),
  templateDemoHtml: (id: string) => fetchAuthenticatedText(`/facturi/templates/demo${buildQueryString({ template: id })}`),
  // The list and the invoice actions.
  list: (params: InvoiceListParams = {}) =>
    apiClient.get<ListResponse<Invoice>>(
      `/facturi${buildQueryString({ q: params.q, document_type: params.document_type, unpaid: params.unpaid, client_id: params.client_id, limit: params.limit, offset: params.offset })}`, { expect: { object: { items: "list", count: "number" } } },
    ),
  /** Cancels; the number stays used. */
  cancel: (id: number | string) => apiClient.delete<unknown>(apiPath`/facturi/${id}`, { queueOffline: true }),
  /** Removes the invoice, leaving a gap in its series. */
  deletePermanent: (id: number | string) => apiClient.delete<unknown>(apiPath`/facturi/${id}/permanent`, { queueOffline: true }),
  restore: (id: number | string) => apiClient.post<Invoice>(apiPath`/facturi/${id}/restore`, undefined, { queueOffline: true }),
  repostAccounting: (id: number | string) => apiClient.post<{ message?: string }>(apiPath`/facturi/${id}/repost-accounting`, undefined, { queueOffline: false }),
  /** The service issues the invoice and closes the source document. */
  convertToInvoice: (id: number | string) => apiClient.post<{ new_invoice: Invoice }>(apiPath`/facturi/${id}/convert-to-invoice`, undefined, { queueOffline: false }),
  /** A copy as a draft. */
  duplicate: (id: number | string) => apiClient.post<Invoice>(apiPath`/facturi/${id}/duplicate`, undefined, { queueOffline: true }),
  storno: (id: number | string, reason: string) => apiClient.post<Invoice>(apiPath`/facturi/${id}/storno`, { reason }, { queueOffline: true }),
  /** `to` "" sends to the customer's own address. */
  sendEmail: (id: number | string, to = "") => apiClient.post<{ message?: string }>(apiPath`/facturi/${id}/send-email`, { to }, { queueOffline: false }),
  history: (id: number | string) => apiClient.get<InvoiceHistoryEntry[]>(apiPath`/facturi/${id}/istoric`, { expect: "list" }),
};

// The lines are written on /items, and read with the invoice; a permanent deletion takes the
// invoice away, a cancel leaves it listed as cancelled (its number stays used).
declareRecordReads("/facturi", { parts: ["items", "permanent"], deleteLeaves: { status: "cancelled" } });

export interface InvoiceListParams {
  q?: string;
  document_type?: SalesDocumentType;
  unpaid?: boolean;
  /** Only this customer's documents. */
  client_id?: number;
  limit?: number;
  offset?: number;
}

/** One entry of an invoice's change history. */
export interface InvoiceHistoryEntry {
  occurred_at: string;
  user: string;
  action: string;
  success: boolean;
}
