import type { InvoiceCreate, InvoiceItem } from "@/lib/api/invoices";
import { computeDocumentTotals, ownPercent } from "./document-totals";
import { isDiscountRow, issuedQuantity, type DocumentLine } from "./document-lines";
import type { DocumentRecurrence, RecurrenceIntervalKey } from "./recurrence";

/** What the form hands to its page: the document's own fields as the service takes them, and the form's extras. */
export interface DocumentFormPayload
  extends Pick<InvoiceCreate, "client_id" | "series_id" | "items" | "issue_date" | "due_date" | "currency" | "exchange_rate"> {
  notes: string;
  sales_agent_id: number | null;
  recurrence?: {
    enabled: boolean;
    interval: RecurrenceIntervalKey;
    end_date: string | null;
    due_days: number;
    send_email: boolean;
    send_sms: boolean;
    items: InvoiceItem[];
  };
  /** Two decimals. */
  discount_amount: number;
  /** The number field's text, when the user typed one. */
  number?: string;
}

/** Item rows with a name, with their positions among the rows. */
export function namedItemRows(lines: readonly DocumentLine[]): { index: number; line: DocumentLine }[] {
  return lines.flatMap((line, index) => (!isDiscountRow(line) && line.articol.trim() !== "" ? [{ index, line }] : []));
}

/** The lines issued: named item rows, each with its own discount percent. */
export function invoiceItemsFromLines(lines: readonly DocumentLine[]): { index: number; item: InvoiceItem }[] {
  return namedItemRows(lines).map(({ index, line }) => ({
    index,
    item: {
      name: line.articol,
      description: line.descriere || "",
      unit: line.um || "buc",
      quantity: issuedQuantity(line.cantitate),
      unit_price: line.pret ?? 0,
      vat_rate: line.tva ?? 0,
      discount_percent: Number(ownPercent(lines, index).toFixed(2)),
    },
  }));
}

export function recurrencePayload(recurrence: DocumentRecurrence, items: { index: number; item: InvoiceItem }[]): DocumentFormPayload["recurrence"] {
  const included = items.filter(({ index }) => !recurrence.excluded.includes(index)).map(({ item }) => item);
  return {
    enabled: recurrence.enabled && included.length > 0,
    interval: recurrence.interval,
    end_date: recurrence.endDate || null,
    due_days: recurrence.dueDays,
    send_email: recurrence.sendEmail,
    send_sms: recurrence.sendSms,
    items: included,
  };
}

/** The document discount as sent: the counted amount, two decimals. */
export function documentDiscountAmount(lines: readonly DocumentLine[]): number {
  return computeDocumentTotals(lines).documentDiscount;
}
