import { apiClient, downloadAuthenticatedFile } from "./client";
import type { ListResponse } from "./types";
import { buildUploadForm, type UploadFile } from "./uploads";
import { apiPath, buildQueryString } from "./url";

export type SupplierInvoiceStatus = "imported" | "under_review" | "approved" | "rejected" | "paid";
export type SupplierInvoiceDestination = "none" | "expense" | "reception";

export const supplierInvoiceStatusLabels: Record<SupplierInvoiceStatus, string> = {
  imported: "Importată",
  under_review: "În verificare",
  approved: "Aprobată",
  rejected: "Respinsă",
  paid: "Plătită",
};

export const supplierInvoiceDestinationLabels: Record<Exclude<SupplierInvoiceDestination, "none">, string> = {
  expense: "Cheltuială",
  reception: "Recepție (NIR)",
};

/** The expense categories of a classification, in order; the default is `altele`. */
export const supplierExpenseCategoryLabels = {
  utilitati: "Utilități",
  chirie: "Chirie",
  combustibil: "Combustibil",
  software: "Software / Abonamente",
  marketing: "Marketing",
  consultanta: "Consultanță",
  protocol: "Protocol",
  transport: "Transport",
  echipament: "Echipament",
  altele: "Altele",
} as const;

export type SupplierExpenseCategory = keyof typeof supplierExpenseCategoryLabels;

/** A received invoice as listed. Amounts may arrive as decimal strings. */
export interface SupplierInvoice {
  id: number;
  invoice_number: string;
  supplier_id: number | null;
  supplier_name: string;
  supplier_cui: string;
  invoice_date: string;
  total: string | number;
  paid_amount: string | number;
  currency: string | null;
  source: "efactura_auto" | "manual" | string;
  status: SupplierInvoiceStatus | string;
  destination: SupplierInvoiceDestination | string;
}

export interface InvoiceParty {
  name: string;
  cui: string;
  address?: string | null;
  city?: string | null;
  county?: string | null;
}

export interface SupplierInvoicePreviewData {
  id: number;
  invoice_number: string;
  invoice_date: string;
  due_date?: string | null;
  currency: string;
  destination: SupplierInvoiceDestination | string;
  status: SupplierInvoiceStatus | string;
  supplier: InvoiceParty;
  buyer: InvoiceParty;
  lines: { description: string; quantity: string | number; unit: string; unit_price: string | number; line_amount: string | number }[];
  subtotal: string | number;
  vat_total: string | number;
  total: string | number;
}

export interface SupplierInvoiceFilters {
  q?: string;
  requires_review?: boolean;
  limit?: number;
  offset?: number;
}

export type ClassifyBody =
  | { destination: "expense"; category: SupplierExpenseCategory }
  | { destination: "reception"; warehouse_code?: string };

export type ArchiveContent = "xml" | "pdf" | "both";

export interface ExportFilters {
  date_from?: string;
  date_to?: string;
  content?: ArchiveContent;
}

export interface ImportXmlResult {
  imported: number;
  duplicates: number;
  errors: string[];
}

export const supplierInvoicesApi = {
  list: (filters: SupplierInvoiceFilters = {}) =>
    apiClient.get<ListResponse<SupplierInvoice>>(`/facturi-furnizori${buildQueryString({ ...filters, requires_review: filters.requires_review || undefined })}`, { expect: { object: { items: "list", count: "number" } } }),
  update: (id: number, body: { status: SupplierInvoiceStatus }) => apiClient.patch<unknown>(apiPath`/facturi-furnizori/${id}`, body, { queueOffline: true }),
  preview: (id: number) => apiClient.get<SupplierInvoicePreviewData>(apiPath`/facturi-furnizori/${id}/preview`, { expect: { object: { id: "number", invoice_number: "text", invoice_date: "text", currency: "text" } } }),
  classify: (id: number, body: ClassifyBody) => apiClient.post<{ destination: string }>(apiPath`/facturi-furnizori/${id}/classify`, body, { queueOffline: false }),
  xmlPath: (id: number) => apiPath`/facturi-furnizori/${id}/xml`,
  pdfPath: (id: number) => apiPath`/facturi-furnizori/${id}/pdf`,
  exportZip: (filters: ExportFilters, filename: string) =>
    downloadAuthenticatedFile(`/facturi-furnizori/export-zip${buildQueryString(filters)}`, { download: true, filename }),
  importXml: (files: UploadFile[]) => apiClient.post<ImportXmlResult>("/facturi-furnizori/import-xml", buildUploadForm(files), { queueOffline: false }),
};

/** The answer of an SPV pull. */
export interface SpvSyncResult {
  imported: number;
  skipped_duplicate: number;
  errors: number;
}
