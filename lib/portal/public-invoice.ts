import type { PublicInvoice } from "@/lib/api/public-invoices";
import { builtFileName } from "@/lib/documents/file-name";
import { compare, exact } from "@/lib/sales/exact";
import { amountText } from "@/lib/payments/collection";

export const isPaid = (invoice: Pick<PublicInvoice, "status">) => invoice.status === "paid";

/** "Plătit:" and "De plată:" show only for an unpaid document with something already paid. */
export const showsPartialPayment = (invoice: Pick<PublicInvoice, "status" | "paid_amount">) =>
  !isPaid(invoice) && compare(exact(invoice.paid_amount ?? 0), exact(0)) > 0;

export function publicPdfFileName(documentNumber: string | null | undefined, token: string): string {
  return builtFileName`Factura_${documentNumber || token}.pdf`;
}

/** An amount with two decimals and the currency: "1545.17 RON". */
export const moneyText = (value: string | number | null | undefined, currency: string) => `${amountText(value)} ${currency}`;

export type PublicReturn =
  | { kind: "paid_success" }
  | { kind: "paid_cancelled" }
  | { kind: "redirect_succeeded"; paymentIntent: string }
  | null;

/** What the address says about a payment that just ended. */
export function readPublicReturn(params: URLSearchParams): PublicReturn {
  const intent = params.get("payment_intent");
  if (intent && params.get("redirect_status") === "succeeded") return { kind: "redirect_succeeded", paymentIntent: intent };
  if (params.get("paid") === "success") return { kind: "paid_success" };
  if (params.get("paid") === "cancelled") return { kind: "paid_cancelled" };
  return null;
}
