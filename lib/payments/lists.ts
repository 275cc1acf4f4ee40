import type { Payment } from "@/lib/api/payments";
import { exact, minus, plus, ZERO, type Exact } from "@/lib/sales/exact";
import { centsText } from "./collection";

/** Only lei count towards the " RON" totals: a collection in euro is not lei. */
export const isLei = (p: Pick<Payment, "currency">) => !p.currency || p.currency === "RON";

const sumOf = (rows: readonly Payment[]): Exact => rows.reduce((s, p) => plus(s, exact(p.amount)), ZERO);

export interface PaymentTotals {
  incoming: string;
  outgoing: string;
  net: string;
}

/** The totals of /plati over the shown rows: confirmed collections, confirmed settlements, their difference. */
export function paymentTotals(rows: readonly Payment[]): PaymentTotals {
  const counted = rows.filter((p) => p.status === "confirmed" && isLei(p));
  const incoming = sumOf(counted.filter((p) => p.direction === "incoming"));
  const outgoing = sumOf(counted.filter((p) => p.direction === "outgoing"));
  return { incoming: centsText(incoming), outgoing: centsText(outgoing), net: centsText(minus(incoming, outgoing)) };
}

function contains(values: Array<string | null | undefined>, text: string): boolean {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return true;
  return values.some((v) => typeof v === "string" && v.toLowerCase().includes(wanted));
}

/** The /plati search over the loaded page. */
export function matchesPaymentSearch(p: Payment, text: string): boolean {
  return contains(
    [
      p.client_name,
      p.supplier_name,
      p.reference,
      p.external_id,
      ...p.allocations.flatMap((a) => [a.invoice_number, a.supplier_invoice_number]),
    ],
    text,
  );
}

/** The /chitante search: also the receipt number. */
export function matchesReceiptSearch(p: Payment, text: string): boolean {
  return contains(
    [p.client_name, p.supplier_name, p.reference, p.receipt?.document_number, ...p.allocations.map((a) => a.invoice_number)],
    text,
  );
}

export const hasLiveReceipt = (p: Payment) => Boolean(p.receipt && !p.receipt.is_cancelled);
/** A confirmed cash payment still waiting for its receipt. */
export const lacksReceipt = (p: Payment) => p.status === "confirmed" && !p.receipt;

export interface ReceiptCounters {
  total: number;
  withReceipt: number;
  withoutReceipt: number;
  /** Confirmed amounts in lei, two decimals. */
  collected: string;
}

export function receiptCounters(rows: readonly Payment[]): ReceiptCounters {
  const confirmed = rows.filter((p) => p.status === "confirmed");
  return {
    total: confirmed.length,
    withReceipt: confirmed.filter(hasLiveReceipt).length,
    withoutReceipt: confirmed.filter((p) => !p.receipt).length,
    collected: centsText(sumOf(confirmed.filter(isLei))),
  };
}

/** "{invoice number} — {allocated amount}" per allocation, or "Nealocată". */
export function allocationTexts(p: Payment): string[] {
  if (p.allocations.length === 0) return ["Nealocată"];
  return p.allocations.map((a) => `${a.invoice_number ?? a.supplier_invoice_number ?? "—"} — ${centsText(exact(a.amount))}`);
}
