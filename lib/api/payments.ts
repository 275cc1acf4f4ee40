import { apiClient, downloadAuthenticatedFile } from "./client";
import { builtFileName } from "@/lib/documents/file-name";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export type PaymentDirection = "incoming" | "outgoing";
export type PaymentStatus = "draft" | "confirmed" | "cancelled";

export interface PaymentAllocation {
  id: number;
  invoice_id: number | null;
  invoice_number?: string | null;
  supplier_invoice_number?: string | null;
  amount: string;
}

export interface CashReceipt {
  id: number;
  document_number: string;
  has_pdf: boolean;
  is_cancelled?: boolean;
}

/** Money in from a customer (a collection) or out to a supplier (a settlement). */
export interface Payment {
  id: number;
  direction: PaymentDirection;
  method: string;
  /** Decimal text. */
  amount: string;
  currency?: string | null;
  payment_date: string;
  status: PaymentStatus | string;
  cash_account_id?: number | null;
  cash_account_name?: string | null;
  client_id?: number | null;
  client_name?: string | null;
  supplier_name?: string | null;
  reference?: string | null;
  external_id?: string | null;
  notes?: string | null;
  /** Empty: not allocated. */
  allocations: PaymentAllocation[];
  receipt?: CashReceipt | null;
}

export interface PaymentCreate {
  direction: PaymentDirection;
  method: string;
  /** Exactly two decimals. */
  amount: string;
  payment_date: string;
  currency: string;
  cash_account_id: number | null;
  client_id: number | null;
  invoice_id: number | null;
  reference: string;
  notes: string;
}

export interface PaymentListParams {
  direction?: PaymentDirection | "";
  status?: PaymentStatus | "";
  method?: string;
  date_from?: string;
  date_to?: string;
  limit?: number;
  offset?: number;
}

export const paymentStatusLabels: Record<PaymentStatus, string> = {
  draft: "Ciornă",
  confirmed: "Confirmată",
  cancelled: "Anulată",
};

/** The methods in the order of the payment dialogs (not the order of `paymentMethodLabels`). */
export const PAYMENT_DIALOG_METHODS = [
  "bank_transfer",
  "card",
  "cash",
  "treasury",
  "compensation",
  "check",
  "promissory_note",
  "cod",
  "postal_order",
  "other",
] as const;

export type DialogPaymentMethod = (typeof PAYMENT_DIALOG_METHODS)[number];

/** The shorter labels of the payments list. */
export const paymentListMethodLabels: Record<DialogPaymentMethod, string> = {
  bank_transfer: "Transfer bancar",
  card: "Card",
  cash: "Numerar",
  treasury: "Trezorerie",
  compensation: "Compensare",
  check: "CEC",
  promissory_note: "Bilet la ordin",
  cod: "Ramburs (COD)",
  postal_order: "Mandat poștal",
  other: "Altă metodă",
};

/** The account types a collection by each method may go to; null = every account. */
export const paymentMethodAccountTypes: Record<DialogPaymentMethod, readonly string[] | null> = {
  bank_transfer: ["bank"],
  card: ["card", "bank", "ewallet"],
  cash: ["cash"],
  treasury: ["bank"],
  compensation: null,
  check: ["bank"],
  promissory_note: ["bank"],
  cod: ["cash", "bank"],
  postal_order: ["cash", "bank"],
  other: null,
};

export const receiptPdfPath = (receiptId: number) => apiPath`/chitante/${receiptId}/download`;

export const paymentsApi = {
  list: (params: PaymentListParams = {}) =>
    apiClient.get<ListResponse<Payment>>(
      `/plati${buildQueryString({
        direction: params.direction,
        status: params.status,
        method: params.method,
        date_from: params.date_from,
        date_to: params.date_to,
        limit: params.limit,
        offset: params.offset,
      })}`, { expect: { object: { items: "list", count: "number" } } },
    ),
  get: (id: number) => apiClient.get<Payment>(apiPath`/plati/${id}`, { expect: { object: { id: "number", direction: "text", method: "text", amount: "number" } } }),
  create: (body: PaymentCreate) => apiClient.post<Payment>("/plati", body, { queueOffline: true }),
  cancel: (id: number) => apiClient.post<Payment>(apiPath`/plati/${id}/cancel`, undefined, { queueOffline: true }),
  generateReceipt: (id: number) => apiClient.post<{ receipt?: CashReceipt | null }>(apiPath`/plati/${id}/generate-receipt`, undefined, { queueOffline: false }),
  delete: (id: number) => apiClient.delete<unknown>(apiPath`/plati/${id}`, { queueOffline: true }),
};

export interface ReceiptRecord extends CashReceipt {
  payment_id?: number;
  amount?: string;
  issue_date?: string;
}

export const receiptsApi = {
  list: () => apiClient.get<ListResponse<ReceiptRecord>>("/chitante", { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<ReceiptRecord>(apiPath`/chitante/${id}`, { expect: { object: { id: "number", document_number: "text", has_pdf: "flag" } } }),
  delete: (id: number) => apiClient.delete<unknown>(apiPath`/chitante/${id}`, { queueOffline: true }),
  regeneratePdf: (id: number) => apiClient.post<unknown>(apiPath`/chitante/${id}/regenerate-pdf`, undefined, { queueOffline: false }),
  /** Saves the receipt's PDF as "Chitanta_{n}.pdf". */
  downloadPdf: (receipt: Pick<CashReceipt, "id" | "document_number">) =>
    downloadAuthenticatedFile(receiptPdfPath(receipt.id), { download: true, filename: builtFileName`Chitanta_${receipt.document_number}.pdf` }),
  /** Opens the receipt's PDF for viewing. */
  openPdf: (receiptId: number) => downloadAuthenticatedFile(receiptPdfPath(receiptId)),
};
