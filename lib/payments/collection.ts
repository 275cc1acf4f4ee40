import type { CashAccount } from "@/lib/api/cash-accounts";
import { ownEntry } from "@/lib/format/own-key";
import { PAYMENT_DIALOG_METHODS, paymentMethodAccountTypes, type DialogPaymentMethod } from "@/lib/api/payments";
import { compare, exact, max, minus, toCents, type Exact } from "@/lib/sales/exact";

/** Legea 70/2015: cash collections in lei are capped at this amount, strictly above it is refused. */
export const CASH_CAP_RON = 5000;

export const CASH_CAP_TEXT =
  "Încasările în numerar sunt plafonate legal la 5.000 lei (Legea 70/2015). Pentru sume mai mari folosește transfer bancar.";
export const CASH_RECEIPT_NOTE = "Se va genera automat chitanță (max. 5.000 lei, Legea 70/2015).";

/** Two decimals, halves up, as the service is sent it: "12.50". */
export function centsText(value: Exact): string {
  const cents = toCents(value);
  const negative = cents < BigInt(0);
  const digits = (negative ? -cents : cents).toString().padStart(3, "0");
  return `${negative ? "-" : ""}${digits.slice(0, -2)}.${digits.slice(-2)}`;
}

/** A typed or received amount as two-decimal text; anything unreadable is "0.00". */
export function amountText(value: string | number | null | undefined): string {
  return centsText(exact(value));
}

/** What is left to collect: max(0, total − paid). */
export function restToCollect(total: string | number | null | undefined, paid: string | number | null | undefined): Exact {
  return max(exact(0), minus(exact(total), exact(paid)));
}

/**
 * The methods the dialog offers, in its order: the enabled ones, or all when the list is
 * empty or names none of them; the starting one is the default when offered, else the first.
 */
export function offeredCollectionMethods(
  enabled: readonly string[] | null | undefined,
  defaultMethod: string | null | undefined,
): { methods: DialogPaymentMethod[]; selected: DialogPaymentMethod } {
  const picked = PAYMENT_DIALOG_METHODS.filter((m) => (enabled ?? []).includes(m));
  const methods = picked.length ? picked : [...PAYMENT_DIALOG_METHODS];
  const selected = methods.find((m) => m === defaultMethod) ?? methods[0];
  return { methods, selected };
}

/** The accounts a method may use; every account when it names no type or none of its types exists. */
export function accountsForMethod<T extends Pick<CashAccount, "account_type">>(method: string, accounts: readonly T[]): T[] {
  const types = ownEntry(paymentMethodAccountTypes as Record<string, readonly string[] | null | undefined>, method);
  if (!types) return [...accounts];
  const matching = accounts.filter((a) => types.includes(a.account_type));
  return matching.length ? matching : [...accounts];
}

/** The account preselected for a method: the default one among its accounts, else the first. */
export function preselectedAccount<T extends Pick<CashAccount, "account_type" | "is_default">>(method: string, accounts: readonly T[]): T | null {
  const offered = accountsForMethod(method, accounts);
  return offered.find((a) => a.is_default) ?? offered[0] ?? null;
}

/** The cap holds for cash in lei (or without a currency) strictly above 5,000, judged on the amount as sent. */
export function exceedsCashCap(method: string, currency: string | null | undefined, amount: string | number): boolean {
  if (method !== "cash") return false;
  if (currency && currency !== "RON") return false;
  return compare(exact(amountText(amount)), exact(CASH_CAP_RON)) > 0;
}

/** Saving needs an amount above 0 once rounded to cents, within the cash cap. */
export function canSaveCollection(method: string, currency: string | null | undefined, amount: string | number): boolean {
  return compare(exact(amountText(amount)), exact(0)) > 0 && !exceedsCashCap(method, currency, amount);
}

/** Whether the typed amount is above the rest, so part of it stays unallocated. */
export function exceedsRest(amount: string | number, rest: Exact): boolean {
  return compare(exact(amountText(amount)), rest) > 0;
}

/** An amount with two decimals and its currency, as the account cards show it: "-12.50 RON". */
export function balanceText(value: string | number | null | undefined, currency: string | null | undefined): string {
  return currency ? `${amountText(value)} ${currency}` : amountText(value);
}
