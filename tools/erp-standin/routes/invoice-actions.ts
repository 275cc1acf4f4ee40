import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { buildInvoice, findInvoice, invoiceStore, invoiceView, numberInSeries, type InvoiceRecord } from "./invoices";
import { offerSmsPhone } from "./offers";
import { findSeries, formatSeriesNumber, seriesOfCompany } from "./series";

type HistoryEntry = { occurred_at: string; user: string; action: string; success: boolean };

/** What was done to each invoice, by invoice id. */
const historyStore = defineSlice("invoice-history", () => new Map<number, HistoryEntry[]>());

const UNPAID = ["issued", "partial_paid", "overdue"];

export function recordHistory(req: StandinRequest, invoiceId: number, action: string, success = true): void {
  const db = historyStore(req.state);
  const entries = db.get(invoiceId) ?? [];
  entries.push({ occurred_at: new Date().toISOString(), user: requireAuth(req).user.full_name, action, success });
  db.set(invoiceId, entries);
}

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function positiveInt(value: string | null, fallback: number, max: number): number {
  if (value === null || !/^\d+$/.test(value)) return fallback;
  return Math.min(Number(value), max);
}

function list(req: StandinRequest): Reply {
  const company = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const type = req.query.get("document_type");
  const unpaid = req.query.get("unpaid") === "true";
  const clientId = req.query.get("client_id");
  const matches = invoiceStore(req.state)
    .rows.filter((r) => r.company_id === company)
    .filter((r) => !type || r.document_type === type)
    .filter((r) => !unpaid || UNPAID.includes(r.status))
    .filter((r) => !clientId || String(r.client_id) === clientId)
    .filter((r) => !q || [r.document_number, r.client_name, r.client_cui].some((v) => (v ?? "").toLowerCase().includes(q)))
    // Newest first.
    .sort((a, b) => (a.issue_date === b.issue_date ? b.id - a.id : a.issue_date < b.issue_date ? 1 : -1));
  const limit = positiveInt(req.query.get("limit"), 25, 500);
  const offset = positiveInt(req.query.get("offset"), 0, Number.MAX_SAFE_INTEGER);
  return json({ items: matches.slice(offset, offset + limit).map(invoiceView), count: matches.length });
}

/** A new invoice in `seriesId` from the fields of `source`, numbered after the last one used. */
export function issueCopy(req: StandinRequest, source: InvoiceRecord, seriesId: number, fields: Partial<InvoiceRecord>): InvoiceRecord {
  const db = invoiceStore(req.state);
  const series = findSeries(req, seriesId);
  const number = numberInSeries(db.rows, series, undefined);
  const { id: _id, number: _n, document_number: _d, receipts: _r, ...rest } = source;
  const record = buildInvoice(db.nextId++, {
    ...rest,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    paid_amount: "0.00",
    status: "issued",
    efactura_status: "not_sent",
    efactura_upload_id: null,
    efactura_sent_at: null,
    is_storno: false,
    is_storned: false,
    storno_of_number: null,
    is_recurring_template: false,
    source_recurring_id: null,
    public_token: randomBytes(12).toString("hex"),
    receipts: [],
    ...fields,
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(record);
  recordHistory(req, record.id, "invoice.create");
  return record;
}

function cancel(req: StandinRequest): Reply {
  const record = findInvoice(req);
  if (record.status === "cancelled") throw new HttpError(409, "Factura este deja anulată.", "already_cancelled");
  if (record.status === "paid") throw new HttpError(409, "Factura este încasată — nu poate fi anulată.", "paid");
  record.status = "cancelled";
  recordHistory(req, record.id, "invoice.cancel");
  return noContent();
}

function deletePermanent(req: StandinRequest): Reply {
  const record = findInvoice(req);
  if (record.efactura_status !== "not_sent") {
    throw new HttpError(409, "Factura a fost trimisă la e-Factura — nu poate fi ștearsă.", "reported");
  }
  if (record.status === "paid" || record.status === "partial_paid" || Number(record.paid_amount) > 0) {
    throw new HttpError(409, "Factura are încasări — nu poate fi ștearsă.", "paid");
  }
  const db = invoiceStore(req.state);
  db.rows = db.rows.filter((r) => r !== record);
  historyStore(req.state).delete(record.id);
  return noContent();
}

function restore(req: StandinRequest): Reply {
  const record = findInvoice(req);
  if (record.status !== "cancelled") throw new HttpError(409, "Factura nu este anulată.", "not_cancelled");
  record.status = "issued";
  recordHistory(req, record.id, "invoice.restore");
  return json(invoiceView(record));
}

function duplicate(req: StandinRequest): Reply {
  const source = findInvoice(req);
  const copy = issueCopy(req, source, source.series_id, { status: "draft", is_recurring_template: false });
  return json(invoiceView(copy), 201);
}

/** "558.19" → "-558.19" and back, on the text itself so nothing is rounded. */
function negated(amount: string): string {
  if (amount.startsWith("-")) return amount.slice(1);
  return /^0+(\.0+)?$/.test(amount) ? amount : `-${amount}`;
}

function storno(req: StandinRequest): Reply {
  const original = findInvoice(req);
  if (original.is_storno) throw new HttpError(409, "O factură de stornare nu se stornează.", "is_storno");
  if (original.is_storned) throw new HttpError(409, "Factura este deja stornată.", "already_storned");
  const reason = text(bodyOf(req).reason).trim();
  const reversed = issueCopy(req, original, original.series_id, {
    items: original.items.map((i) => ({ ...i, quantity: -i.quantity })),
    discount_amount: "0.00",
    is_storno: true,
    storno_of_number: original.document_number,
    original_in_spv: original.efactura_status !== "not_sent",
    notes: reason ? `Stornare ${original.document_number}: ${reason}` : `Stornare ${original.document_number}`,
  });
  // The reversal is the original with every amount negated, its document discount included.
  reversed.subtotal = negated(original.subtotal);
  reversed.discount_amount = negated(original.discount_amount);
  reversed.vat_total = negated(original.vat_total);
  reversed.total = negated(original.total);
  original.is_storned = true;
  recordHistory(req, original.id, "invoice.storno");
  return json(invoiceView(reversed), 201);
}

function convert(req: StandinRequest): Reply {
  const source = findInvoice(req);
  if (source.document_type === "invoice") throw new HttpError(400, "Documentul este deja o factură.", "already_invoice");
  if (source.status === "cancelled") throw new HttpError(409, "Documentul a fost deja convertit sau anulat.", "already_converted");
  const series = seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active && s.is_default) ??
    seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active);
  if (!series) throw new HttpError(400, "Nu există o serie activă de facturi.", "no_series");
  const invoice = issueCopy(req, source, series.id, { document_type: "invoice" });
  recordHistory(req, invoice.id, "invoice.convert");
  // The service closes the source: the lists then show it as converted.
  source.status = "cancelled";
  return json({ new_invoice: invoiceView(invoice) }, 201);
}

function sendEmail(req: StandinRequest): Reply {
  const record = findInvoice(req);
  const to = text(bodyOf(req).to).trim() || findClient(req, record.client_id).email;
  if (!to) {
    recordHistory(req, record.id, "invoice.send_email", false);
    throw new HttpError(400, "Clientul nu are adresă de email.", "no_email");
  }
  recordHistory(req, record.id, "invoice.send_email");
  return json({ message: `Factura ${record.document_number} a fost trimisă pe email la ${to}.` });
}

function history(req: StandinRequest): Reply {
  const record = findInvoice(req);
  const recorded = historyStore(req.state).get(record.id) ?? [];
  const created = recorded.some((e) => e.action === "invoice.create")
    ? []
    : [{ occurred_at: `${record.issue_date}T09:00:00.000Z`, user: requireAuth(req).user.full_name, action: "invoice.create", success: true }];
  return json([...created, ...recorded]);
}

function documentSms(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const type = text(b.doc_type);
  if (!["invoice", "proforma", "offer"].includes(type)) throw new HttpError(400, "Tip de document necunoscut.", "validation_error");
  const id = text(b.doc_id).trim();
  if (!/^\d+$/.test(id)) throw new HttpError(400, "Document fără identificator.", "validation_error");
  if (type === "offer") return json({ to: offerSmsPhone(req, Number(id)) });
  const record = findInvoice({ ...req, params: { id } });
  const phone = findClient(req, record.client_id).phone;
  if (!phone) throw new HttpError(400, "Clientul nu are număr de telefon.", "no_phone");
  return json({ to: phone });
}

export function registerInvoiceActionRoutes(router: Router): void {
  router
    .get("/facturi", list)
    .delete("/facturi/:id", cancel)
    .delete("/facturi/:id/permanent", deletePermanent)
    .post("/facturi/:id/restore", restore)
    .post("/facturi/:id/repost-accounting", (req) => {
      const record = findInvoice(req);
      return json({ message: `Articolul contabil al facturii ${record.document_number} a fost re-generat.` });
    })
    .post("/facturi/:id/convert-to-invoice", convert)
    .post("/facturi/:id/duplicate", duplicate)
    .post("/facturi/:id/storno", storno)
    .post("/facturi/:id/send-email", sendEmail)
    .get("/facturi/:id/istoric", history)
    .post("/notificari/document-sms", documentSms);
}
