import { amountText, centsText } from "@/lib/payments/collection";
import { builtFileName } from "@/lib/documents/file-name";
import { compare, exact, plus, ZERO, type Exact } from "@/lib/sales/exact";

/** The preview's total: `total` when above 0, else subtotal plus VAT. */
export function previewTotal(preview: { total: string | number; subtotal: string | number; vat_total: string | number }): Exact {
  const total = exact(preview.total);
  return compare(total, ZERO) > 0 ? total : plus(exact(preview.subtotal), exact(preview.vat_total));
}

/** The invoice number as a file name: every "/" becomes "-". */
export function supplierInvoicePdfName(invoiceNumber: string): string {
  return builtFileName`${invoiceNumber.replaceAll("/", "-")}.pdf`;
}

/** An amount as the two-decimal text the payment request carries. */
export function twoDecimals(value: Exact | string | number): string {
  return typeof value === "object" ? centsText(value) : amountText(value);
}
