import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath } from "./url";

export type CashAccountType = "cash" | "bank" | "card" | "ewallet" | "other";

/** A cash desk, bank account, card terminal or e-wallet that payments go to or come from. */
export interface CashAccount {
  id: number;
  name: string;
  account_type: CashAccountType | string;
  currency: "RON" | "EUR" | "USD" | string;
  iban?: string | null;
  bank_name?: string | null;
  /** Decimal text. */
  opening_balance?: string;
  /** Decimal text: opening balance + collections − payments ± movements. */
  current_balance?: string;
  is_active: boolean;
  /** Preselected when collecting. */
  is_default: boolean;
  notes?: string | null;
}

export interface CashAccountInput {
  name: string;
  account_type: CashAccountType;
  currency: string;
  iban: string;
  bank_name: string;
  opening_balance: string;
  is_active: boolean;
  is_default: boolean;
  notes: string;
}

/** The account types, in their order. */
export const cashAccountTypeLabels: Record<CashAccountType, string> = {
  cash: "Casă (numerar)",
  bank: "Cont bancar",
  card: "Card POS",
  ewallet: "Portofel electronic",
  other: "Altul",
};

export const CASH_ACCOUNT_TYPES = Object.keys(cashAccountTypeLabels) as CashAccountType[];

export const emptyCashAccountInput: CashAccountInput = {
  name: "",
  account_type: "bank",
  currency: "RON",
  iban: "",
  bank_name: "",
  opening_balance: "0",
  is_active: true,
  is_default: false,
  notes: "",
};

export type MovementKind = "deposit" | "withdrawal" | "adjustment";

export interface CashMovementInput {
  kind: MovementKind;
  /** The amount as typed. */
  amount: string;
  movement_date: string;
  notes: string;
}

export interface CashTransferInput {
  from_account_id: number;
  to_account_id: number;
  amount: string;
  movement_date: string;
  notes: string;
}

export const cashAccountsApi = {
  /** All accounts, or only the active ones. */
  list: (activeOnly = false) =>
    apiClient.get<ListResponse<CashAccount>>(activeOnly ? "/conturi-casa?is_active=true" : "/conturi-casa", { expect: { object: { items: "list", count: "number" } } }),
  create: (account: CashAccountInput) => apiClient.post<CashAccount>("/conturi-casa", account, { queueOffline: true }),
  update: (id: number, account: CashAccountInput) => apiClient.patch<CashAccount>(apiPath`/conturi-casa/${id}`, account, { queueOffline: true }),
  /** Deactivates the account; its payments stay. */
  delete: (id: number) => apiClient.delete<unknown>(apiPath`/conturi-casa/${id}`, { queueOffline: true }),
  addMovement: (id: number, body: CashMovementInput) => apiClient.post<unknown>(apiPath`/conturi-casa/${id}/miscare`, body, { queueOffline: true }),
  transfer: (body: CashTransferInput) => apiClient.post<unknown>("/conturi-casa/transfer", body, { queueOffline: true }),
};

export const cashAccountsQueryKey = ["cash-accounts"] as const;
export const cashAccountsPickerQueryKey = ["cash-accounts-picker"] as const;

// Deleting deactivates: the account stays listed, inactive.
declareRecordReads("/conturi-casa", { deleteLeaves: { is_active: false } });
