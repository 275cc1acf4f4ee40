import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

/** An account of the company's chart (OMFP 1802/2014, classes 1–7). */
export interface LedgerAccount {
  id: string;
  code: string;
  name: string;
  account_class: number;
  account_type: string;
  /** Only analytic accounts take postings; a synthetic one groups them. */
  is_analytic: boolean;
  /** Part of the standard plan. */
  is_system: boolean;
  is_active?: boolean;
  current_balance: string;
}

export interface JournalLine {
  id: string;
  account_code: string;
  debit: string;
  credit: string;
}

export interface JournalEntry {
  id: string;
  entry_number: string;
  entry_date: string;
  description: string;
  reference?: string | null;
  lines: JournalLine[];
  total_amount: string;
  source: string;
}

export interface JournalEntryWrite {
  entry_date: string;
  description: string;
  reference: string;
  lines: Array<{ account_id: string; debit: number; credit: number; description: string }>;
}

export interface TrialBalanceRow {
  account_id: string;
  account_code: string;
  account_name: string;
  account_type: string;
  total_debit: string;
  total_credit: string;
  balance: string;
}

export interface TrialBalance {
  rows: TrialBalanceRow[];
  total_debit: string;
  total_credit: string;
}

export interface AccountFilters {
  q?: string;
  account_class?: number | string;
  is_active?: boolean;
  limit?: number;
}

export interface JournalFilters {
  date_from?: string;
  date_to?: string;
  limit?: number;
  offset?: number;
}

type Note = { note?: string | null };
type Amount = number | string;

export interface D300Breakdown extends Note {
  collected_by_rate: Array<{ vat_rate: Amount; base: Amount; vat: Amount }>;
  total_collected: Amount;
  total_deductible: Amount;
  tva_de_plata: Amount;
  tva_de_recuperat: Amount;
}

export type VatJournalKind = "sales" | "purchases";

export interface VatJournal extends Note {
  rows: Array<{ date: string; number: string; partner: string; partner_cui: string; base: Amount; vat: Amount; total: Amount }>;
  total_base: Amount;
  total_vat: Amount;
  total: Amount;
  by_rate: Array<{ vat_rate: Amount; base: Amount; vat: Amount }>;
}

export interface FxRevaluation extends Note {
  total_gain_765: string;
  total_loss_665: string;
  net_ron: string;
  lines: Array<{
    invoice_id: string | number;
    number: string;
    currency: string;
    remaining_ccy: string;
    rate_invoice: string;
    rate_as_of: string;
    difference_ron: string;
    kind: "gain" | "loss";
  }>;
}

export type AgingKind = "receivables" | "payables";
export type AgingBucket = "current" | "d1_30" | "d31_60" | "d61_90" | "d90_plus";

export interface AgingReport extends Note {
  grand_total: string;
  rows: Array<{ partner: string; partner_cui: string; total: string } & Record<AgingBucket, string>>;
  totals: Record<AgingBucket, string>;
}

export type PartnerKind = "client" | "supplier";

export interface PartnerStatement extends Note {
  partner: string;
  rows: Array<{ date: string; type: string; document: string; debit: string; credit: string; balance: string }>;
  total_debit: string;
  total_credit: string;
  balance: string;
}

export interface CashForecast extends Note {
  opening_balance: string;
  closing_projected: string;
  min_projected: string;
  rows: Array<{ week_start: string; inflow: string; outflow: string; net: string; projected_balance: string }>;
}

export interface CashBook extends Note {
  opening_balance: string;
  total_in: string;
  total_out: string;
  closing_balance: string;
  rows: Array<{ date: string; type: string; description: string; in: string; out: string; balance: string }>;
}

export interface FinancialStatements extends Note {
  bilant: {
    activ: { imobilizari: string; stocuri: string; creante: string; disponibilitati: string; total: string };
    pasiv: { capitaluri_proprii: string; rezultat_exercitiu: string; datorii: string; total: string };
    balanced: boolean;
  };
  profit_pierdere: {
    venituri: string;
    cheltuieli: string;
    rezultat_brut: string;
    impozit_estimat: string;
    rezultat_net: string;
    is_profit: boolean;
  };
}

export interface AccountingPeriod {
  id: string | number;
  year: number;
  month: number;
  status: string;
}

export const accountingApi = {
  listAccounts: (filters: AccountFilters = {}) =>
    apiClient.get<ListResponse<LedgerAccount>>(`/contabilitate/accounts${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  createAccount: (body: Partial<LedgerAccount>) => apiClient.post<LedgerAccount>("/contabilitate/accounts", body, { queueOffline: true }),
  seedDefaultPlan: () => apiClient.post<{ inserted: number }>("/contabilitate/accounts/seed-default-plan", undefined, { queueOffline: false }),
  listJournal: (filters: JournalFilters = {}) =>
    apiClient.get<ListResponse<JournalEntry>>(`/contabilitate/journal${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  createJournalEntry: (body: JournalEntryWrite) => apiClient.post<JournalEntry>("/contabilitate/journal", body, { queueOffline: true }),
  trialBalance: (from?: string, to?: string) =>
    apiClient.get<TrialBalance>(`/contabilitate/trial-balance${buildQueryString({ date_from: from, date_to: to })}`, { expect: { object: { rows: "list", total_debit: "number", total_credit: "number" } } }),

  d300Breakdown: (year: number, month: number) =>
    apiClient.get<D300Breakdown>(`/contabilitate/d300/detaliat${buildQueryString({ year, month })}`, { expect: { object: { collected_by_rate: "list", total_collected: "number", total_deductible: "number", tva_de_plata: "number" } } }),
  vatJournal: (year: number, month: number, kind: VatJournalKind) =>
    apiClient.get<VatJournal>(`/contabilitate/jurnal-tva${buildQueryString({ year, month, kind })}`, { expect: { object: { rows: "list", total_base: "number", total_vat: "number", total: "number" } } }),
  fxRevaluation: (asOf: string) => apiClient.get<FxRevaluation>(`/contabilitate/diferente-curs${buildQueryString({ as_of: asOf })}`, { expect: { object: { total_gain_765: "number", total_loss_665: "number", net_ron: "text", lines: "list" } } }),
  aging: (asOf: string, kind: AgingKind) => apiClient.get<AgingReport>(`/contabilitate/scadentar${buildQueryString({ as_of: asOf, kind })}`, { expect: { object: { grand_total: "number", rows: "list", totals: "object" } } }),
  partnerStatement: (partnerId: string | number, from: string, to: string, kind: PartnerKind) =>
    apiClient.get<PartnerStatement>(
      `/contabilitate/fisa-partener${buildQueryString({ partner_id: partnerId, date_from: from, date_to: to, kind })}`, { expect: { object: { partner: "text", rows: "list", total_debit: "number", total_credit: "number" } } },
    ),
  cashForecast: (weeks: number) => apiClient.get<CashForecast>(`/contabilitate/previziune-trezorerie${buildQueryString({ weeks })}`, { expect: { object: { opening_balance: "number", closing_projected: "text", min_projected: "text", rows: "list" } } }),
  cashBook: (accountId: string | number, from: string, to: string) =>
    apiClient.get<CashBook>(`/contabilitate/registru-casa${buildQueryString({ account_id: accountId, date_from: from, date_to: to })}`, { expect: { object: { opening_balance: "number", total_in: "number", total_out: "number", closing_balance: "number" } } }),
  financialStatements: (asOf: string) =>
    apiClient.get<FinancialStatements>(`/contabilitate/situatii-financiare${buildQueryString({ as_of: asOf })}`, { expect: { object: { bilant: "object", profit_pierdere: "object" } } }),

  periods: () => apiClient.get<AccountingPeriod[]>("/contabilitate/periods", { expect: "list" }),
  closePeriodVat: (id: string | number) => apiClient.post<{ message: string }>(apiPath`/contabilitate/periods/${id}/close-vat`, undefined, { queueOffline: false }),
  closePeriodPl: (id: string | number) => apiClient.post<{ message: string }>(apiPath`/contabilitate/periods/${id}/close-pl`, undefined, { queueOffline: false }),
};
