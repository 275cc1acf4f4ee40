import { ZERO, compare, exact, isZero, sum, toNumber, type Exact } from "@/lib/sales/exact";

/** One line of the manual entry form, amounts as typed. */
export interface EntryLineDraft {
  account_id: string;
  debit: string;
  credit: string;
  description: string;
}

/** A line as the service takes it. */
export interface EntryLineRequest {
  account_id: string;
  debit: number;
  credit: number;
  description: string;
}

export type BalanceMark = "balanced" | "unbalanced" | null;

export const emptyEntryLine = (): EntryLineDraft => ({ account_id: "", debit: "0", credit: "0", description: "" });

/** Typing one side clears the other, so a line carries one side only. */
export function withAmount(line: EntryLineDraft, side: "debit" | "credit", value: string): EntryLineDraft {
  return side === "debit" ? { ...line, debit: value, credit: "0" } : { ...line, credit: value, debit: "0" };
}

/** Σ debit and Σ credit over the lines, as exact decimals (0.10 + 0.20 is 0.30 here). */
export function entryTotals(lines: readonly EntryLineDraft[]): { debit: Exact; credit: Exact } {
  return { debit: sum(lines.map((l) => exact(l.debit))), credit: sum(lines.map((l) => exact(l.credit))) };
}

/** Balanced: the two sums equal exactly, with no tolerance, and something is posted. */
export function isBalanced(lines: readonly EntryLineDraft[]): boolean {
  const { debit, credit } = entryTotals(lines);
  return compare(debit, credit) === 0 && compare(debit, ZERO) > 0;
}

/** The mark under the totals: none until an amount is entered. */
export function balanceMark(lines: readonly EntryLineDraft[]): BalanceMark {
  if (isBalanced(lines)) return "balanced";
  const anyAmount = lines.some((l) => !isZero(exact(l.debit)) || !isZero(exact(l.credit)));
  return anyAmount ? "unbalanced" : null;
}

/** The lines that are sent: those with an account, in their order. */
export function requestLines(lines: readonly EntryLineDraft[]): EntryLineRequest[] {
  return lines
    .filter((l) => l.account_id !== "")
    .map((l) => ({ account_id: l.account_id, debit: toNumber(exact(l.debit)), credit: toNumber(exact(l.credit)), description: l.description }));
}

/**
 * "Înregistrează" is offered when every line balances, the description is not blank and no
 * request runs, and also the lines that will be sent balance: otherwise a credit on a line
 * without an account would let a one-sided entry through.
 */
export function canSaveEntry(lines: readonly EntryLineDraft[], description: string, saving: boolean): boolean {
  if (saving || description.trim() === "" || !isBalanced(lines)) return false;
  return isBalanced(lines.filter((l) => l.account_id !== ""));
}
