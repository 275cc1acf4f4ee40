import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { issueCopy } from "./invoice-actions";
import { buildInvoice, invoiceStore, invoiceView, type InvoiceRecord } from "./invoices";
import { findSeries } from "./series";

const INTERVALS = ["daily", "weekly", "monthly", "quarterly", "annual"] as const;
type Interval = (typeof INTERVALS)[number];

export type RecurringTemplateRecord = {
  id: number;
  company_id: number;
  name: string;
  client_id: number | null;
  client_name: string | null;
  series_id: number | null;
  series_code: string | null;
  currency: string;
  interval: Interval;
  start_date: string;
  end_date: string | null;
  next_run_date: string | null;
  last_run_at: string | null;
  /** The calendar day of the last run, so a second run that day is refused. */
  last_run_day: string | null;
  total_runs: number;
  due_days: number;
  send_email: boolean;
  send_sms: boolean;
  items: unknown[];
  is_active: boolean;
  source_invoice_id: number | null;
};

type RecurringDb = { templates: RecurringTemplateRecord[]; nextId: number };

export const recurringTemplates = defineSlice<RecurringDb>("recurring-invoices", () => ({ templates: [], nextId: 1 }));

/** The customer's name and the series code, shown beside the ids; the source invoice links back to its template. */
function describe(req: StandinRequest, template: RecurringTemplateRecord): void {
  template.client_name = findClient(req, template.client_id!).name;
  template.series_code = template.series_id === null ? null : findSeries(req, template.series_id).code;
  const source = invoiceStore(req.state).rows.find((r) => r.company_id === template.company_id && r.id === template.source_invoice_id);
  if (source) source.source_recurring_id = template.id;
}

function plusDays(iso: string, days: number): string {
  const [y, m, d] = iso.split("-").map(Number);
  const date = new Date(Date.UTC(y, m - 1, d + days));
  return date.toISOString().slice(0, 10);
}

/** One invoice from the template, issued today with the next free number of its series. */
function issueFromTemplate(req: StandinRequest, template: RecurringTemplateRecord) {
  if (template.series_id === null) throw new HttpError(400, "Șablonul nu are serie.", "no_series");
  const today = localDay();
  const source = invoiceStore(req.state).rows.find((r) => r.company_id === template.company_id && r.id === template.source_invoice_id);
  const client = findClient(req, template.client_id!);
  const base =
    source ??
    buildInvoice(0, { company_id: template.company_id, client_id: client.id, client_name: client.name, client_cui: client.cui, number: 0, items: [] });
  const invoice = issueCopy(req, base, template.series_id, {
    document_type: "invoice",
    items: template.items as InvoiceRecord["items"],
    discount_amount: "0.00",
    currency: template.currency,
    issue_date: today,
    due_date: plusDays(today, template.due_days),
    source_recurring_id: template.id,
  });
  return invoiceView(invoice);
}

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

function isoDate(value: unknown, field: string, optional: boolean): string | null {
  if ((value === null || value === undefined || value === "") && optional) return null;
  if (typeof value !== "string" || !ISO_DATE.test(value) || Number.isNaN(Date.parse(value))) {
    throw new HttpError(400, `Câmpul ${field} trebuie să fie o dată (AAAA-LL-ZZ).`, "validation_error");
  }
  return value;
}

function interval(value: unknown): Interval {
  if (typeof value === "string" && (INTERVALS as readonly string[]).includes(value)) return value as Interval;
  throw new HttpError(400, "Frecvență invalidă.", "validation_error");
}

function wholeNumber(value: unknown, field: string): number {
  const n = typeof value === "number" ? value : Number(value);
  if (!Number.isInteger(n) || n < 0) throw new HttpError(400, `Câmpul ${field} trebuie să fie un număr întreg pozitiv.`, "validation_error");
  return n;
}

function idOrNull(value: unknown): number | null {
  const n = Number(value);
  return Number.isInteger(n) && n > 0 ? n : null;
}

function items(value: unknown): unknown[] {
  if (!Array.isArray(value) || value.length === 0) throw new HttpError(400, "Șablonul are nevoie de cel puțin un articol.", "validation_error");
  return value;
}

function companyOf(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function find(req: StandinRequest, companyId: number): RecurringTemplateRecord {
  const t = recurringTemplates(req.state).templates.find((x) => x.company_id === companyId && String(x.id) === req.params.id);
  if (!t) throw new HttpError(404, "Șablonul nu a fost găsit.", "not_found");
  return t;
}

function view(t: RecurringTemplateRecord) {
  const { company_id: _company, last_run_day: _day, ...rest } = t;
  return rest;
}

function localDay(now = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export function registerRecurringInvoiceRoutes(router: Router): void {
  router
    .get("/facturi-recurente", (req): Reply => {
      const companyId = companyOf(req);
      return json(recurringTemplates(req.state).templates.filter((t) => t.company_id === companyId).map(view));
    })
    .get("/facturi-recurente/:id", (req) => json(view(find(req, companyOf(req)))))
    .post("/facturi-recurente", (req) => {
      const companyId = companyOf(req);
      const b = bodyOf(req);
      const db = recurringTemplates(req.state);
      const start = isoDate(b.start_date, "start_date", false)!;
      const template: RecurringTemplateRecord = {
        id: db.nextId++,
        company_id: companyId,
        name: text(b.name).trim() || "Factură recurentă",
        client_id: idOrNull(b.client_id),
        client_name: null,
        series_id: idOrNull(b.series_id),
        series_code: null,
        currency: text(b.currency) || "RON",
        interval: interval(b.interval),
        start_date: start,
        end_date: isoDate(b.end_date, "end_date", true),
        next_run_date: start,
        last_run_at: null,
        last_run_day: null,
        total_runs: 0,
        due_days: b.due_days === undefined ? 0 : wholeNumber(b.due_days, "due_days"),
        send_email: b.send_email !== false,
        send_sms: b.send_sms !== false,
        items: items(b.items),
        is_active: true,
        source_invoice_id: idOrNull(b.source_invoice_id),
      };
      if (template.client_id === null) throw new HttpError(400, "Clientul este obligatoriu.", "validation_error");
      describe(req, template);
      db.templates.push(template);
      return json(view(template), 201);
    })
    .patch("/facturi-recurente/:id", (req) => {
      const t = find(req, companyOf(req));
      const b = bodyOf(req);
      if (b.interval !== undefined) t.interval = interval(b.interval);
      if (b.end_date !== undefined) t.end_date = isoDate(b.end_date, "end_date", true);
      if (b.due_days !== undefined) t.due_days = wholeNumber(b.due_days, "due_days");
      if (typeof b.send_email === "boolean") t.send_email = b.send_email;
      if (typeof b.send_sms === "boolean") t.send_sms = b.send_sms;
      if (b.items !== undefined) t.items = items(b.items);
      if (typeof b.is_active === "boolean") t.is_active = b.is_active;
      if (b.next_run_date !== undefined) t.next_run_date = isoDate(b.next_run_date, "next_run_date", false);
      return json(view(t));
    })
    .delete("/facturi-recurente/:id", (req) => {
      const companyId = companyOf(req);
      const t = find(req, companyId);
      const db = recurringTemplates(req.state);
      db.templates = db.templates.filter((x) => x !== t);
      return noContent();
    })
    .post("/facturi-recurente/:id/genereaza-acum", (req) => {
      const companyId = companyOf(req);
      const t = find(req, companyId);
      if (!t.is_active) throw new HttpError(409, "Șablonul este pe pauză.", "inactive");
      const today = localDay();
      if (t.last_run_day === today) {
        throw new HttpError(400, "Există deja o factură generată din acest șablon pentru azi.", "already_generated");
      }
      const invoice = issueFromTemplate(req, t);
      t.last_run_day = today;
      t.last_run_at = new Date().toISOString();
      t.total_runs += 1;
      return json(invoice, 201);
    });
}
