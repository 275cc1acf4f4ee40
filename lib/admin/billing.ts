import type { BillingTenant, PaymentRequestAnswer } from "@/lib/api/admin-billing";
import { formatMoney } from "@/lib/format/money";
import { dividedBy, exact, toNumber } from "@/lib/sales/exact";

/** Integer cents in the ro-RO form with two decimals and the currency: 123456 → "1.234,56 EUR". */
export function centsMoney(cents: number | null | undefined, currency: string): string {
  return formatMoney(toNumber(dividedBy(exact(cents ?? 0), exact(100))), currency || "EUR");
}

/** With the filter on: what someone owes, or a suspended company. */
export function billingRows(rows: BillingTenant[], owingOnly: boolean): BillingTenant[] {
  return owingOnly ? rows.filter((r) => r.total_owed_cents > 0 || r.usage_suspended) : rows;
}

/** The toast a payment request ends with, chosen by what the service did. */
export function paymentRequestToast(answer: PaymentRequestAnswer, currency: string): string {
  if (answer.charged_cents > 0) {
    const rest = answer.outstanding_cents > 0 ? ` Rămâne ${centsMoney(answer.outstanding_cents, currency)} — anunț trimis.` : "";
    return `Încasat ${centsMoney(answer.charged_cents, currency)}.${rest}`;
  }
  if (answer.notified) return "Card indisponibil — anunț de plată trimis (email + SMS).";
  return "Firma nu are sold de plată.";
}
