import type { Invoice } from "@/lib/api/invoices";
import { compare, exact, minus } from "@/lib/sales/exact";
import { centsText } from "./collection";

const CLOSED = ["draft", "cancelled", "paid"];

/** An invoice that a bank transaction can still collect: something left and not draft, cancelled or paid. */
export function isOpenForMatch(invoice: Pick<Invoice, "total" | "paid_amount" | "status">): boolean {
  if (CLOSED.includes(invoice.status ?? "")) return false;
  return compare(minus(exact(invoice.total), exact(invoice.paid_amount ?? 0)), exact(0)) > 0;
}

export function openInvoiceLabel(invoice: Pick<Invoice, "document_number" | "client_name" | "total" | "paid_amount" | "currency">): string {
  const rest = centsText(minus(exact(invoice.total), exact(invoice.paid_amount ?? 0)));
  return `${invoice.document_number} · ${invoice.client_name ?? ""} · ${rest} ${invoice.currency}`;
}

/** "…" and the last four characters, or nothing without an IBAN. */
export function lastFour(iban: string | null | undefined): string {
  const t = (iban ?? "").trim();
  return t ? `…${t.slice(-4)}` : "";
}

/** The statement dialog's account line: "{name} ({type} · …1234)", the IBAN part only with one. */
export function statementAccountLabel(account: { name: string; account_type: string; iban?: string | null }): string {
  const tail = lastFour(account.iban);
  return `${account.name} (${account.account_type}${tail ? ` · ${tail}` : ""})`;
}

export const isIncoming = (amount: string) => compare(exact(amount), exact(0)) > 0;
