import type { Invoice, InvoiceCreate, InvoiceItem } from "@/lib/api/invoices";
import type { DocumentFormPayload } from "@/lib/sales/document-payload";
import { errorText } from "@/lib/api/error-text";
import { isQueuedAnswer, queuedText } from "@/lib/offline/queued-write";
import { nextRecurrenceDate } from "./recurrence-date";
import type { RecurringTemplateCreate, RecurringTemplateUpdate } from "@/lib/api/recurring-invoices";
import { typedInvoiceNumber } from "./typed-number";

/** What the document form hands over. */
export type InvoiceFormPayload = DocumentFormPayload;
type RecurrencePayload = NonNullable<DocumentFormPayload["recurrence"]>;

export interface InvoiceWrites {
  create(body: InvoiceCreate): Promise<Invoice>;
  update(id: number, body: { issue_date?: string; due_date?: string | null; notes?: string; number?: number }): Promise<unknown>;
  replaceItems(id: number, items: InvoiceItem[], discount: number): Promise<Invoice>;
  get(id: number): Promise<Invoice>;
  createTemplate(body: RecurringTemplateCreate): Promise<unknown>;
  updateTemplate(id: number, body: RecurringTemplateUpdate): Promise<unknown>;
}

function wantsRecurrence(r: RecurrencePayload | undefined): r is RecurrencePayload {
  return Boolean(r && r.enabled && r.items.length > 0);
}

function templateBody(payload: InvoiceFormPayload, r: RecurrencePayload, invoiceId: number, customerName: string | null): RecurringTemplateCreate {
  return {
    name: customerName ? `Recurentă — ${customerName}` : "Factură recurentă",
    client_id: payload.client_id,
    series_id: payload.series_id,
    interval: r.interval,
    // Today's invoice is the first occurrence; the template starts one interval later.
    start_date: nextRecurrenceDate(payload.issue_date, r.interval),
    end_date: r.end_date,
    due_days: r.due_days,
    send_email: r.send_email,
    send_sms: r.send_sms,
    currency: payload.currency,
    items: r.items,
    source_invoice_id: invoiceId,
  };
}

export type IssueOutcome =
  /** The form closes and the list reloads. */
  | { kind: "issued"; invoice: Invoice; message: string }
  /** Nothing was issued: the form stays open for another try. */
  | { kind: "failed"; message: string }
  /** The invoice exists but its template does not: the form must close, or a second press issues it twice. */
  | { kind: "issued_without_template"; invoice: Invoice; message: string }
  /** Offline: the outbox keeps it until the network is back; the form closes, as for an issued one. */
  | { kind: "queued"; message: string };

/** Issues a new invoice and, when asked, the recurring template made from it. */
export async function issueInvoice(
  writes: InvoiceWrites,
  payload: InvoiceFormPayload,
  customerName: string | null,
): Promise<IssueOutcome> {
  const { recurrence, number: typed, ...fields } = payload;
  const number = typedInvoiceNumber(typed);
  let invoice: Invoice;
  try {
    invoice = await writes.create({ document_type: "invoice", status: "issued", ...fields, ...(number ? { number } : {}) });
  } catch (error) {
    return { kind: "failed", message: errorText(error, "Eroare la emitere.") };
  }
  if (isQueuedAnswer(invoice)) {
    // Its number and id come from the service; a template made now would name a temporary id the service never knew.
    const later = wantsRecurrence(recurrence) ? " Șablonul recurent îl creezi apoi din factura emisă." : "";
    return { kind: "queued", message: queuedText("factura") + later };
  }
  if (!wantsRecurrence(recurrence)) {
    return { kind: "issued", invoice, message: `Factură ${invoice.document_number} emisă.` };
  }
  try {
    await writes.createTemplate(templateBody(payload, recurrence, invoice.id, customerName));
  } catch (error) {
    const reason = errorText(error, "");
    return {
      kind: "issued_without_template",
      invoice,
      message:
        `Factură ${invoice.document_number} emisă, dar șablonul recurent nu a putut fi creat` +
        (reason ? `: ${reason}.` : ".") +
        " Deschide factura și salvează din nou pentru a-l crea.",
    };
  }
  return { kind: "issued", invoice, message: `Factură ${invoice.document_number} emisă + șablon recurent creat.` };
}

export type SaveOutcome = { ok: true; invoice: Invoice; message: string; queued?: boolean } | { ok: false; message: string };

/** Saves an opened invoice: header fields, then lines, then its recurring template. */
export async function saveInvoice(
  writes: InvoiceWrites,
  existing: Pick<Invoice, "id" | "document_number" | "source_recurring_id">,
  payload: InvoiceFormPayload,
  customerName: string | null,
): Promise<SaveOutcome> {
  try {
    const number = typedInvoiceNumber(payload.number);
    const head = await writes.update(existing.id, {
      ...(payload.issue_date ? { issue_date: payload.issue_date } : {}),
      ...(payload.due_date ? { due_date: payload.due_date } : {}),
      notes: payload.notes ?? "",
      ...(number ? { number } : {}),
    });
    const invoice =
      payload.items.length > 0
        ? await writes.replaceItems(existing.id, payload.items, payload.discount_amount)
        : await writes.get(existing.id);
    const r = payload.recurrence;
    const templateId = existing.source_recurring_id;
    if (wantsRecurrence(r)) {
      if (templateId) {
        await writes.updateTemplate(templateId, {
          interval: r.interval,
          end_date: r.end_date,
          due_days: r.due_days,
          send_email: r.send_email,
          send_sms: r.send_sms,
          items: r.items,
          // Switching the repeat back on must also wake a paused template.
          is_active: true,
        });
      } else {
        await writes.createTemplate(templateBody(payload, r, existing.id, customerName));
      }
    } else if (r && templateId) {
      await writes.updateTemplate(templateId, { is_active: false });
    }
    if (isQueuedAnswer(head) || isQueuedAnswer(invoice)) {
      return { ok: true, queued: true, invoice, message: queuedText(`modificarea facturii ${existing.document_number}`) };
    }
    return { ok: true, invoice, message: `Factura ${invoice?.document_number ?? existing.document_number} a fost actualizată.` };
  } catch (error) {
    return { ok: false, message: errorText(error, "Eroare la actualizare.") };
  }
}
