import { compare, exact, max, minus, plus, toCents, ZERO, type Exact } from "@/lib/sales/exact";

function centsText(value: Exact): string {
  const cents = toCents(value);
  const negative = cents < BigInt(0);
  const digits = (negative ? -cents : cents).toString().padStart(3, "0");
  return `${negative ? "-" : ""}${digits.slice(0, -2)}.${digits.slice(-2)}`;
}

/** The preview's total: `total` when above 0, else subtotal plus VAT. */
export function previewTotal(preview: { total: string | number; subtotal: string | number; vat_total: string | number }): Exact {
  const total = exact(preview.total);
  return compare(total, ZERO) > 0 ? total : plus(exact(preview.subtotal), exact(preview.vat_total));
}

/** The invoice number as a file name: every "/" becomes "-". */
export function supplierInvoicePdfName(invoiceNumber: string): string {
  return `${invoiceNumber.replaceAll("/", "-")}.pdf`;
}

/** What is left to pay, never below zero. */
export function remainingToPay(total: string | number, paid: string | number): Exact {
  return max(minus(exact(total), exact(paid)), ZERO);
}

/** An amount as the two-decimal text the payment request carries. */
export function twoDecimals(value: Exact | string | number): string {
  return centsText(typeof value === "object" ? value : exact(value));
}
