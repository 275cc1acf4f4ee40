import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient, downloadAuthenticatedFile } from "./client";
import type { ListResponse } from "./types";
import { buildUploadForm, type UploadFile } from "./uploads";
import { apiPath, buildQueryString } from "./url";

export type ExpenseStatus = "draft" | "approved" | "paid" | "cancelled";

export const expenseStatusLabels: Record<ExpenseStatus, string> = {
  draft: "Ciornă",
  approved: "Aprobată",
  paid: "Plătită",
  cancelled: "Anulată",
};

/** The categories of the form and the filter, in order; `altele` is the form's default. */
export const expenseCategoryLabels = {
  utilitati: "Utilități",
  chirie: "Chirie",
  salarii: "Salarii",
  combustibil: "Combustibil",
  marketing: "Marketing",
  software: "Software",
  consultanta: "Consultanță",
  protocol: "Protocol",
  transport: "Transport",
  delegatii: "Delegații",
  altele: "Altele",
} as const;

export type ExpenseCategory = keyof typeof expenseCategoryLabels;

/** The five categories of a receipt photo; `combustibil` first and the default. */
export const PHOTO_EXPENSE_CATEGORIES: readonly ExpenseCategory[] = ["combustibil", "transport", "delegatii", "protocol", "altele"];

export interface Expense {
  id: number;
  description: string;
  category: string;
  expense_date: string;
  supplier_id: number | null;
  supplier_name: string | null;
  reference_document: string | null;
  amount_no_vat: string | number;
  vat_amount: string | number;
  amount_with_vat: string | number;
  currency: string;
  status: ExpenseStatus | string;
  paid_at?: string | null;
  is_recurring: boolean;
  recurrence_interval?: "monthly" | "annual" | string | null;
  /** The attached proof's file name. */
  document_name?: string | null;
}

export interface ExpenseWrite {
  description: string;
  category: string;
  expense_date: string;
  supplier_id?: number;
  reference_document: string;
  currency: string;
  amount_no_vat: number;
  vat_amount: number;
  amount_with_vat: number;
  /** Left out when an edit must keep the stored status. */
  status?: "approved";
  is_recurring: boolean;
  recurrence_interval: "monthly" | "annual" | "";
  recurrence_active: true;
}

export interface PhotoExpenseWrite {
  description: string;
  category: string;
  expense_date: string;
  supplier_id?: number;
  amount_with_vat: number;
}

export interface MarkPaidOptions {
  paymentMethod?: string;
  accountId?: number | null;
  paidAmount?: number | null;
}

export const expensesApi = {
  list: (filters: { q?: string; category?: string; limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<Expense>>(`/cheltuieli${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  create: (body: ExpenseWrite | PhotoExpenseWrite) => apiClient.post<Expense>("/cheltuieli", body, { queueOffline: true }),
  update: (id: number, body: ExpenseWrite) => apiClient.patch<Expense>(apiPath`/cheltuieli/${id}`, body, { queueOffline: true }),
  cancel: (id: number) => apiClient.delete<unknown>(apiPath`/cheltuieli/${id}`, { queueOffline: true }),
  markPaid: (id: number, paid: boolean, options: MarkPaidOptions = {}) =>
    apiClient.post<Expense>(apiPath`/cheltuieli/${id}/paid`, {
      paid,
      payment_method: options.paymentMethod ?? "",
      account_id: options.accountId ?? null,
      paid_amount: options.paidAmount ?? null,
    }, { queueOffline: true }),
  uploadProof: (id: number, file: UploadFile) => apiClient.post<Expense>(apiPath`/cheltuieli/${id}/document`, buildUploadForm(file), { queueOffline: false }),
  openProof: (id: number, name: string) => downloadAuthenticatedFile(apiPath`/cheltuieli/${id}/document`, { download: true, filename: name }),
  subscriptions: () => apiClient.get<Expense[]>("/cheltuieli/abonamente", { expect: "list" }),
  generateRecurring: () => apiClient.post<unknown>("/cheltuieli/genereaza-recurente", undefined, { queueOffline: false }),
};

// A cancelled expense stays listed.
declareRecordReads("/cheltuieli", { deleteLeaves: { status: "cancelled" } });
