import { exact, max, minus, round2 } from "@/lib/sales/exact";
import { ownEntry } from "@/lib/format/own-key";

const label = (map: Record<string, string>) => (value: string | null | undefined) => (value ? (ownEntry(map, value) ?? value) : "—");

export const portalContractStatus = label({
  draft: "Ciornă",
  pending_company_signature: "Așteaptă firma",
  signed_by_company: "Semnat firmă",
  sent_to_client: "Trimis la tine",
  signed_by_client: "Semnat de tine",
  fully_signed: "Semnat complet",
  cancelled: "Anulat",
  expired: "Expirat",
});

export const portalOfferStatus = label({
  draft: "Ciornă",
  sent: "Trimisă",
  accepted: "Acceptată",
  rejected: "Respinsă",
  expired: "Expirată",
  converted_invoice: "Convertită în factură",
});

export const portalPaymentMethod = label({
  bank_transfer: "Transfer bancar",
  cash: "Numerar",
  card: "Card",
  compensation: "Compensare",
  other: "Altă metodă",
});

export function portalPaymentStatus(status: string | null | undefined): string {
  return status === "confirmed" ? "Confirmată" : status === "cancelled" ? "Anulată" : "Ciornă";
}

export const portalInvoiceStatus = label({
  draft: "Ciornă",
  issued: "Emisă",
  sent: "Trimisă",
  partial_paid: "Plătită parțial",
  paid: "Plătită",
  overdue: "Scadentă",
  cancelled: "Anulată",
});

export const documentKindLabel = label({ invoice: "Factură", proforma: "Proformă", delivery_note: "Aviz de însoțire", receipt: "Chitanță" });

export const PORTAL_INVOICE_FILTERS: { key: string; label: string }[] = [
  { key: "", label: "Toate" },
  { key: "issued", label: "Emise" },
  { key: "sent", label: "Trimise" },
  { key: "partial_paid", label: "Plătite parțial" },
  { key: "paid", label: "Plătite" },
  { key: "overdue", label: "Scadente" },
];

export interface InvoiceDue {
  paid: number;
  rest: number;
  /** "Plătit" is shown. */
  showPaid: boolean;
  /** "Rest de plată" is shown. */
  showRest: boolean;
  /** Something remains: "Plătește acum" is offered. */
  payable: boolean;
}

/** What was paid and what remains: max(0, total − paid), exact to the cent. */
export function invoiceDue(total: string | number | null | undefined, paid: string | number | null | undefined): InvoiceDue {
  const t = exact(total);
  const p = exact(paid);
  const rest = round2(max(exact(0), minus(t, p)));
  const paidValue = round2(p);
  return { paid: paidValue, rest, showPaid: paidValue > 0, showRest: paidValue > 0 && rest > 0, payable: rest > 0 };
}

/** The remaining amount with a decimal comma, as the card field shows it. */
export const commaAmount = (value: number) => value.toFixed(2).replace(".", ",");
