import type { ExpenseWrite, PhotoExpenseWrite } from "@/lib/api/expenses";
import { expenseCategoryLabels } from "@/lib/api/expenses";
import { abs, compare, exact, minus, plus, round2, type Exact } from "@/lib/sales/exact";
import { formNumber } from "./product-form";
import { ownEntry } from "@/lib/format/own-key";

export interface ExpenseFormValues {
  description: string;
  category: string;
  expense_date: string;
  supplier_id: number | null;
  reference_document: string;
  currency: string;
  amount_no_vat: string;
  vat_amount: string;
  is_recurring: boolean;
  recurrence_interval: "monthly" | "annual";
}

/** Amount without VAT plus VAT, exact to the cent (10.10 + 2.12 is 12.22). */
export function expenseTotal(values: Pick<ExpenseFormValues, "amount_no_vat" | "vat_amount">): number {
  return round2(plus(exact(formNumber(values.amount_no_vat)), exact(formNumber(values.vat_amount))));
}

/**
 * The form's body. New expenses and edits of draft or approved ones become "approved"; a paid
 * or cancelled one keeps its status (sending "approved" would undo its payment mark).
 */
export function expenseBody(values: ExpenseFormValues, storedStatus: string | null): ExpenseWrite {
  const keepStatus = storedStatus === "paid" || storedStatus === "cancelled";
  return {
    description: values.description.trim(),
    category: values.category,
    expense_date: values.expense_date,
    ...(values.supplier_id !== null ? { supplier_id: values.supplier_id } : {}),
    reference_document: values.reference_document,
    currency: values.currency,
    amount_no_vat: formNumber(values.amount_no_vat),
    vat_amount: formNumber(values.vat_amount),
    amount_with_vat: expenseTotal(values),
    ...(keepStatus ? {} : { status: "approved" as const }),
    is_recurring: values.is_recurring,
    recurrence_interval: values.is_recurring ? values.recurrence_interval : "",
    recurrence_active: true,
  };
}

/** "12,50" reads as 12.5: the first comma is the decimal point. Anything else is NaN. */
export function parseTypedAmount(text: string): number {
  const normal = text.trim().replace(",", ".");
  if (!/^-?\d*(\.\d*)?$/.test(normal) || normal === "" || normal === "." || normal === "-") return NaN;
  return Number(normal);
}

/** "Bon " and the category in lower case, plus " — " and the supplier when one is chosen. */
export function photoDescription(typed: string, category: string, supplierName: string | null): string {
  if (typed.trim()) return typed.trim();
  const label = ownEntry(expenseCategoryLabels, category) ?? category;
  return `Bon ${label.toLowerCase()}${supplierName ? ` — ${supplierName}` : ""}`;
}

export function photoExpenseBody(input: { description: string; category: string; expense_date: string; supplier_id: number | null; supplier_name: string | null; amount: number }): PhotoExpenseWrite {
  return {
    description: photoDescription(input.description, input.category, input.supplier_name),
    category: input.category,
    expense_date: input.expense_date,
    ...(input.supplier_id !== null ? { supplier_id: input.supplier_id } : {}),
    amount_with_vat: round2(exact(input.amount)),
  };
}

/** Whether the paid amount differs from the total by more than a tenth of a cent, compared exactly. */
export function paidDiffers(paid: string | number, total: string | number): boolean {
  return compare(abs(minus(exact(paid), exact(total))), exact(0.001)) > 0;
}

/** The account's balance once the amount is paid from it. */
export function balanceAfter(balance: string | number | null | undefined, amount: string | number): Exact {
  return minus(exact(balance ?? 0), exact(amount));
}

export function expenseCountText(count: number): string {
  return count === 0 ? "Niciuna" : `${count} cheltuieli`;
}

/** Which row actions an expense offers, by its status. */
export function expenseActions(expense: { status: string; document_name?: string | null }) {
  return {
    markPaid: expense.status === "draft" || expense.status === "approved",
    undoPaid: expense.status === "paid",
    viewProof: Boolean(expense.document_name),
    uploadProof: expense.status !== "cancelled",
    cancel: expense.status !== "cancelled",
  };
}

export const PROOF_EXTENSIONS = [".pdf", ".xml", ".png", ".jpg", ".jpeg", ".webp", ".gif", ".bmp", ".tiff", ".heic", ".csv", ".txt", ".sta", ".xls", ".xlsx", ".doc", ".docx"];
