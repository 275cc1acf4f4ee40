import { apiClient } from "./client";
import { buildUploadForm, type UploadFile } from "./uploads";
import { apiPath, buildQueryString } from "./url";

export type OpenBankingConnectionStatus = "pending" | "linked" | "expired" | "revoked" | "error";

export interface OpenBankingAccount {
  id: number | string;
  iban?: string | null;
  name?: string | null;
  currency?: string | null;
  cash_account_name?: string | null;
}

export interface OpenBankingConnection {
  id: number | string;
  institution_id: string;
  institution_name?: string | null;
  status: OpenBankingConnectionStatus | string;
  accounts: OpenBankingAccount[];
  consent_expires_at?: string | null;
  last_sync_at?: string | null;
  error_message?: string | null;
}

export interface OpenBankingStatus {
  /** Whether the platform has the provider set up. */
  configured: boolean;
  connections: OpenBankingConnection[];
}

export interface Institution {
  id: string;
  name: string;
}

export type BankTransactionStatus = "new" | "matched" | "ignored";

export interface BankTransaction {
  id: number;
  booking_date: string;
  /** Signed decimal text; above 0 = money in. */
  amount: string;
  currency: string;
  counterparty_name?: string | null;
  counterparty_iban?: string | null;
  description?: string | null;
  institution_name?: string | null;
  account_iban?: string | null;
  status: BankTransactionStatus | string;
}

export type StatementFormat = "csv" | "mt940";

export const openBankingApi = {
  getStatus: () => apiClient.get<OpenBankingStatus>("/integrations/open-banking/status", { expect: { object: { configured: "flag", connections: "list" } } }),
  listInstitutions: () => apiClient.get<Institution[]>("/integrations/open-banking/institutions", { expect: "list" }),
  connect: (institutionId: string) => apiClient.post<{ link?: string | null }>("/integrations/open-banking/connect", { institution_id: institutionId }, { queueOffline: false }),
  finalize: (code: string, state: string) => apiClient.post<OpenBankingStatus>("/integrations/open-banking/finalize", { code, state }, { queueOffline: false }),
  sync: () => apiClient.post<{ new_transactions: number; auto_matched: number }>("/integrations/open-banking/sync", {}, { queueOffline: false }),
  disconnect: (connectionId: number | string) => apiClient.delete<unknown>(apiPath`/integrations/open-banking/connections/${connectionId}`, { queueOffline: true }),
  listTransactions: ({ status, limit }: { status?: BankTransactionStatus | ""; limit?: number }) =>
    apiClient.get<BankTransaction[]>(`/integrations/open-banking/transactions${buildQueryString({ status, limit })}`, { expect: "list" }),
  matchTransaction: (id: number, invoiceId: number) =>
    apiClient.post<unknown>(apiPath`/integrations/open-banking/transactions/${id}/match`, { invoice_id: invoiceId }, { queueOffline: true }),
  ignoreTransaction: (id: number) => apiClient.post<unknown>(apiPath`/integrations/open-banking/transactions/${id}/ignore`, {}, { queueOffline: true }),
  importStatement: (cashAccountId: number, fmt: StatementFormat, file: UploadFile) =>
    apiClient.post<{ new: number; parsed: number; auto_matched: number }>(
      "/integrations/open-banking/import",
      buildUploadForm(file, { cash_account_id: cashAccountId, fmt }),
      { queueOffline: false },
    ),
};
