import type { PaymentCreate } from "@/lib/api/payments";
import { amountText, canSaveCollection } from "@/lib/payments/collection";

/** The cap text of the settlement dialog (the collection dialog words it its own way). */
export const SETTLEMENT_CASH_CAP_TEXT = "Plată cash peste plafonul legal de 5.000 lei (Legea 70/2015). Folosește transfer bancar.";

/** An outgoing payment, linked to the received invoice it settles. */
export interface SettlementCreate extends PaymentCreate {
  supplier_id: number | null;
  supplier_invoice_id: number;
}

export function settlementBody(input: {
  invoice: { id: number; supplier_id: number | null; currency: string | null };
  method: string;
  amount: string;
  paymentDate: string;
  accountId: number | null;
  reference: string;
  notes: string;
}): SettlementCreate {
  return {
    direction: "outgoing",
    method: input.method,
    amount: amountText(input.amount),
    payment_date: input.paymentDate,
    currency: input.invoice.currency || "RON",
    cash_account_id: input.accountId,
    client_id: null,
    invoice_id: null,
    supplier_id: input.invoice.supplier_id ?? null,
    supplier_invoice_id: input.invoice.id,
    reference: input.reference,
    notes: input.notes,
  };
}

/** Saving needs an amount that reads as a number above 0 and passes the cash cap. */
export function canSaveSettlement(method: string, currency: string | null, amount: string): boolean {
  return amount.trim() !== "" && Number.isFinite(Number(amount)) && canSaveCollection(method, currency || "RON", amount);
}
