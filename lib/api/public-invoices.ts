import { getApiBase } from "./api-base";
import { apiClient } from "./client";
import { apiPath } from "./url";

export interface PublicInvoiceItem {
  name: string;
  description?: string | null;
  quantity: number | string;
  unit?: string | null;
  unit_price: number | string;
  vat_rate: number | string;
  total: number | string;
}

export interface PublicBankAccount {
  id: number;
  bank_name?: string | null;
  iban: string;
  currency?: string | null;
  is_default?: boolean;
}

/** An invoice, proforma or delivery note as its public link shows it. */
export interface PublicInvoice {
  document_number?: string | null;
  issue_date: string;
  due_date?: string | null;
  /** "paid" = paid. */
  status: string;
  logo_data_uri?: string | null;
  company_name: string;
  company_cui?: string | null;
  company_registration_number?: string | null;
  company_address?: string | null;
  company_city?: string | null;
  company_county?: string | null;
  client_name: string;
  client_cui?: string | null;
  client_address?: string | null;
  items: PublicInvoiceItem[];
  subtotal: string;
  vat_total: string;
  total: string;
  paid_amount?: string | null;
  amount_due: string;
  currency: string;
  bank_accounts: PublicBankAccount[];
}

export const publicInvoiceQueryKey = (token: string) => ["public-invoice", token] as const;

export const publicInvoicesApi = {
  get: (token: string) => apiClient.get<PublicInvoice>(apiPath`/factura-publica/${token}`, { expect: { object: { issue_date: "text", status: "text", company_name: "text", client_name: "text" } }, skipAuth: true }),
  /** The PDF's address, fetched plainly (no session). */
  pdfUrl: (token: string) => getApiBase() + apiPath`/factura-publica/${token}/pdf`,
};
