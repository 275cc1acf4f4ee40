import { randomBytes } from "node:crypto";
import { computeDocumentTotals } from "../../../lib/sales/document-totals";
import type { DocumentLine } from "../../../lib/sales/document-lines";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { findSeries, formatSeriesNumber, type SeriesRecord } from "./series";

type Item = { name: string; description: string; unit: string; quantity: number; unit_price: number; vat_rate: number; discount_percent: number };

type InvoiceRecord = {
  id: number;
  company_id: number;
  document_type: "invoice" | "proforma" | "delivery_note";
  series_id: number;
  number: number;
  document_number: string;
  client_id: number;
  client_name: string;
  client_cui: string;
  issue_date: string;
  due_date: string | null;
  currency: string;
  exchange_rate: number | null;
  subtotal: string;
  discount_amount: string;
  vat_total: string;
  total: string;
  paid_amount: string;
  status: string;
  notes: string;
  sales_agent_id: number | null;
  items: Item[];
  efactura_status: string;
  efactura_upload_id: string | null;
  efactura_sent_at: string | null;
  is_storno: boolean;
  is_storned: boolean;
  storno_of_number: string | null;
  original_in_spv: boolean;
  is_recurring_template: boolean;
  source_recurring_id: number | null;
  public_token: string;
  receipts: { receipt_id: number; document_number: string; amount: string }[];
};

const DOCUMENT_TYPES = ["invoice", "proforma", "delivery_note"] as const;
const LOCKED = ["pending", "uploaded", "validated"];
const RATES: Record<string, number> = { EUR: 4.975, USD: 4.3 };

const TEMPLATES = [
  { id: "coral_pro", name: "Coral Pro", description: "Antet colorat, tabel aerisit, totaluri evidențiate." },
  { id: "clasic", name: "Clasic", description: "Alb-negru, potrivit pentru tipărire." },
  { id: "minimal", name: "Minimal", description: "Fără chenare, doar esențialul." },
];

const money = (n: number) => n.toFixed(2);

function totalsOf(items: Item[], discount: number) {
  const lines: DocumentLine[] = [];
  for (const item of items) {
    lines.push({ articol: item.name, descriere: item.description, um: item.unit, tva: item.vat_rate, cantitate: item.quantity, pret: item.unit_price });
    if (item.discount_percent > 0) {
      lines.push({ articol: item.name, descriere: "", um: "", tva: 0, cantitate: 1, pret: 0, tip: "discount", procent: item.discount_percent, mod: "articol" });
    }
  }
  if (discount > 0) lines.push({ articol: "", descriere: "", um: "", tva: 0, cantitate: 1, pret: -discount, tip: "discount", procent: 0, mod: "factura" });
  const t = computeDocumentTotals(lines);
  // The stored subtotal is after the lines' own discounts; the document discount is kept apart.
  return { subtotal: money(t.netTotal), discount_amount: money(t.documentDiscount), vat_total: money(t.vatTotal), total: money(t.total) };
}

function seedInvoice(id: number, fields: Partial<InvoiceRecord> & Pick<InvoiceRecord, "number" | "items">): InvoiceRecord {
  const base: InvoiceRecord = {
    id,
    company_id: 1,
    document_type: "invoice",
    series_id: 1,
    document_number: `FCT-${String(fields.number).padStart(4, "0")}`,
    client_id: 1,
    client_name: "Alfa Distribution SRL",
    client_cui: "RO16000010",
    issue_date: "2026-12-01",
    due_date: "2026-12-16",
    currency: "RON",
    exchange_rate: null,
    subtotal: "0.00",
    discount_amount: "0.00",
    vat_total: "0.00",
    total: "0.00",
    paid_amount: "0.00",
    status: "issued",
    notes: "",
    sales_agent_id: null,
    efactura_status: "not_sent",
    efactura_upload_id: null,
    efactura_sent_at: null,
    is_storno: false,
    is_storned: false,
    storno_of_number: null,
    original_in_spv: false,
    is_recurring_template: false,
    source_recurring_id: null,
    public_token: `demo-public-${id}`,
    receipts: [],
    ...fields,
  };
  return { ...base, ...totalsOf(base.items, Number(fields.discount_amount ?? 0)) };
}

const item = (name: string, quantity: number, unit_price: number, vat_rate = 21, discount_percent = 0, unit = "buc"): Item => ({
  name,
  description: "",
  unit,
  quantity,
  unit_price,
  vat_rate,
  discount_percent,
});

const store = defineSlice("invoices", () => ({
  nextId: 100,
  nextReceiptId: 10,
  rows: [
    seedInvoice(1, { number: 41, sales_agent_id: 2, items: [item("Ciment Portland 40kg", 20, 29.9), item("Manoperă zidărie", 8, 75, 21, 10, "ora")] }),
    seedInvoice(2, {
      number: 42,
      issue_date: "2026-12-10",
      due_date: "2026-12-25",
      client_id: 2,
      client_name: "Beta Servicii SRL",
      client_cui: "16000020",
      items: [item("Bloc BCA 60x25x20", 100, 11.5), item("Transport marfă", 35, 4.2, 21, 0, "km")],
      discount_amount: "20.00",
      paid_amount: "500.00",
      status: "partial_paid",
      efactura_status: "validated",
      efactura_upload_id: "5012345678",
      receipts: [{ receipt_id: 1, document_number: "CHT-0001", amount: "500.00" }],
    }),
  ],
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function findInvoice(req: StandinRequest): InvoiceRecord {
  const id = companyId(req);
  const found = store(req.state).rows.find((r) => r.company_id === id && r.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Factura nu a fost găsită.", "not_found");
  return found;
}

/** The series code and the number as the service also answers them: the two sides of the last "-" of the document number. */
function seriesAndNumber(documentNumber: string): { series: string; number: string } {
  const cut = documentNumber.lastIndexOf("-");
  return { series: cut > 0 ? documentNumber.slice(0, cut) : "", number: documentNumber.slice(cut + 1) };
}

const visible = ({ company_id: _c, number: _n, receipts, ...rest }: InvoiceRecord) => ({
  ...rest,
  ...seriesAndNumber(rest.document_number),
  has_receipts: receipts.length > 0,
});
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function isoDate(value: unknown, label: string): string {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value) || Number.isNaN(Date.parse(value))) throw bad(`${label} este invalidă.`);
  return value;
}

function finite(value: unknown): number | null {
  const n = typeof value === "string" && value.trim() !== "" ? Number(value) : value;
  return typeof n === "number" && Number.isFinite(n) ? n : null;
}

function readItems(value: unknown): Item[] {
  if (!Array.isArray(value) || value.length === 0) throw bad("Adaugă cel puțin un articol.");
  return value.map((raw, i) => {
    const r = (raw && typeof raw === "object" ? raw : {}) as Record<string, unknown>;
    const name = typeof r.name === "string" ? r.name.trim() : "";
    const quantity = finite(r.quantity);
    const price = finite(r.unit_price);
    const vat = finite(r.vat_rate);
    const discount = finite(r.discount_percent ?? 0);
    if (!name) throw bad(`Articolul ${i + 1} nu are denumire.`);
    if (quantity === null || quantity <= 0) throw bad(`Cantitatea articolului „${name}” trebuie să fie mai mare decât 0.`);
    if (price === null || price < 0) throw bad(`Prețul articolului „${name}” este invalid.`);
    if (vat === null || vat < 0) throw bad(`Cota TVA a articolului „${name}” este invalidă.`);
    if (discount === null || discount < 0 || discount > 100) throw bad(`Discountul articolului „${name}” este invalid.`);
    return {
      name,
      description: typeof r.description === "string" ? r.description : "",
      unit: typeof r.unit === "string" && r.unit.trim() ? r.unit.trim() : "buc",
      quantity,
      unit_price: price,
      vat_rate: vat,
      discount_percent: discount,
    };
  });
}

function readDiscount(value: unknown): number {
  const n = finite(value ?? 0);
  if (n === null || n < 0) throw bad("Discountul facturii este invalid.");
  return n;
}

function numberInSeries(rows: InvoiceRecord[], series: SeriesRecord, wanted: unknown): number {
  const used = new Set(rows.filter((r) => r.series_id === series.id).map((r) => r.number));
  if (wanted !== undefined && wanted !== null) {
    if (!Number.isInteger(wanted) || (wanted as number) <= 0) throw bad("Numărul documentului este invalid.");
    if (used.has(wanted as number)) throw new HttpError(409, `Numărul ${wanted} este deja folosit în seria ${series.code}.`, "number_taken");
    return wanted as number;
  }
  let next = series.next_number;
  while (used.has(next)) next++;
  return next;
}

function create(req: StandinRequest): Reply {
  const company = companyId(req);
  const b = bodyOf(req);
  const type = (b.document_type ?? "invoice") as InvoiceRecord["document_type"];
  if (!DOCUMENT_TYPES.includes(type)) throw bad("Tip de document necunoscut.");
  const client = findClient(req, Number(b.client_id));
  const series = findSeries(req, Number(b.series_id));
  if (!series.is_active) throw bad("Seria aleasă nu este activă.");
  if (series.document_type !== type) throw bad("Seria aleasă nu aparține acestui tip de document.");
  const items = readItems(b.items);
  const discount = readDiscount(b.discount_amount);
  const issue_date = isoDate(b.issue_date, "Data emiterii");
  const due_date = b.due_date === null || b.due_date === undefined || b.due_date === "" ? null : isoDate(b.due_date, "Scadența");
  if (due_date && due_date < issue_date) throw bad("Scadența nu poate fi înaintea datei emiterii.");
  const currency = typeof b.currency === "string" && b.currency ? b.currency : "RON";
  if (!["RON", "EUR", "USD"].includes(currency)) throw bad("Monedă necunoscută.");
  const db = store(req.state);
  const number = numberInSeries(db.rows, series, b.number);
  const record: InvoiceRecord = seedInvoice(db.nextId++, {
    company_id: company,
    document_type: type,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    client_id: client.id,
    client_name: client.name,
    client_cui: client.cui,
    issue_date,
    due_date,
    currency,
    exchange_rate: currency === "RON" ? null : finite(b.exchange_rate),
    status: typeof b.status === "string" && b.status ? b.status : "issued",
    notes: typeof b.notes === "string" ? b.notes : "",
    sales_agent_id: finite(b.sales_agent_id),
    items,
    discount_amount: money(discount),
    public_token: randomBytes(12).toString("hex"),
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(record);
  return json(visible(record), 201);
}

function editable(record: InvoiceRecord): void {
  if (LOCKED.includes(record.efactura_status)) {
    throw new HttpError(409, "Factura a fost transmisă către e-Factura ANAF — modificările nu mai sunt permise.", "locked");
  }
}

function update(req: StandinRequest): Reply {
  const record = findInvoice(req);
  editable(record);
  const b = bodyOf(req);
  const draft = { ...record };
  if (b.issue_date !== undefined) draft.issue_date = isoDate(b.issue_date, "Data emiterii");
  if (b.due_date !== undefined) draft.due_date = b.due_date === null || b.due_date === "" ? null : isoDate(b.due_date, "Scadența");
  if (typeof b.notes === "string") draft.notes = b.notes;
  if (b.number !== undefined && b.number !== draft.number) {
    const series = findSeries(req, draft.series_id);
    const others = store(req.state).rows.filter((r) => r !== record);
    draft.number = numberInSeries(others, series, b.number);
    draft.document_number = formatSeriesNumber(series, draft.number);
  }
  Object.assign(record, draft);
  return json(visible(record));
}

function replaceItems(req: StandinRequest): Reply {
  const record = findInvoice(req);
  editable(record);
  const b = bodyOf(req);
  const items = readItems(b.items);
  const discount = readDiscount(b.discount_amount);
  Object.assign(record, { items }, totalsOf(items, discount));
  return json(visible(record));
}

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]!);

const KIND_TITLES: Record<InvoiceRecord["document_type"], string> = { invoice: "FACTURĂ", proforma: "PROFORMĂ", delivery_note: "AVIZ DE ÎNSOȚIRE" };

function page(title: string, body: string, color = "#4f46e5"): string {
  // The script only marks the page: a preview shown without scripts never runs it.
  return `<!doctype html><html lang="ro"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<style>body{font-family:sans-serif;margin:40px;color:#111}h1{color:${color}}table{width:100%;border-collapse:collapse}td,th{border-bottom:1px solid #ddd;padding:4px;text-align:left}</style>
</head><body>${body}<script>document.body.setAttribute("data-script-ran","yes")</script></body></html>`;
}

function invoiceHtml(record: InvoiceRecord, template: string): string {
  const rows = record.items
    .map(
      (i) =>
        `<tr><td>${escapeHtml(i.name)}</td><td>${escapeHtml(i.unit)}</td><td>${i.quantity}</td><td>${money(i.unit_price)}</td><td>${i.vat_rate}%</td><td>${i.discount_percent ? `${i.discount_percent}%` : ""}</td></tr>`,
    )
    .join("");
  return page(
    record.document_number,
    `<h1>${KIND_TITLES[record.document_type]} ${escapeHtml(record.document_number)}</h1>
<p data-template="${escapeHtml(template)}">Client: ${escapeHtml(record.client_name)} (${escapeHtml(record.client_cui)}) · Data: ${record.issue_date} · Scadență: ${record.due_date ?? "—"}</p>
<table><thead><tr><th>Articol</th><th>UM</th><th>Cant.</th><th>Preț</th><th>TVA</th><th>Discount</th></tr></thead><tbody>${rows}</tbody></table>
<p>Subtotal: ${record.subtotal} · Discount: ${record.discount_amount} · TVA: ${record.vat_total} · <strong>Total: ${record.total} ${escapeHtml(record.currency)}</strong></p>`,
  );
}

function receiptHtml(receipt: InvoiceRecord["receipts"][number], record: InvoiceRecord): string {
  return page(receipt.document_number, `<h1>CHITANȚĂ ${escapeHtml(receipt.document_number)}</h1><p>Am primit de la ${escapeHtml(record.client_name)} suma de ${receipt.amount} ${escapeHtml(record.currency)} pentru factura ${escapeHtml(record.document_number)}.</p>`);
}

const html = (body: string): Reply => json(body, 200, { "Content-Type": "text/html; charset=utf-8" });

function preview(req: StandinRequest): Reply {
  const record = findInvoice(req);
  const template = req.query.get("template") ?? "coral_pro";
  let body = invoiceHtml(record, template);
  if (req.query.get("with_receipts") === "true") body += record.receipts.map((r) => receiptHtml(r, record)).join("");
  return html(body);
}

function receiptPreview(req: StandinRequest): Reply {
  const id = companyId(req);
  for (const record of store(req.state).rows.filter((r) => r.company_id === id)) {
    const receipt = record.receipts.find((r) => r.receipt_id === Number(req.params.id));
    if (receipt) return html(receiptHtml(receipt, record));
  }
  throw new HttpError(404, "Chitanța nu a fost găsită.", "not_found");
}

function pdf(req: StandinRequest): Reply {
  const record = findInvoice(req);
  const text = `%PDF-1.4\n% ${record.document_number} (${req.query.get("mode") ?? "invoice"})\n%%EOF\n`;
  return { status: 200, body: Buffer.from(text, "latin1"), headers: { "Content-Type": "application/pdf" } };
}

function itemsHistory(req: StandinRequest): Reply {
  const id = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const seen = new Map<string, { name: string; description: string; unit: string; vat_rate: number; unit_price: string }>();
  for (const record of [...store(req.state).rows].reverse()) {
    if (record.company_id !== id) continue;
    for (const i of record.items) {
      if (seen.has(i.name) || (q && !i.name.toLowerCase().includes(q))) continue;
      seen.set(i.name, { name: i.name, description: i.description, unit: i.unit, vat_rate: i.vat_rate, unit_price: money(i.unit_price) });
    }
  }
  return json([...seen.values()]);
}

function templateDemo(req: StandinRequest): Reply {
  requireAuth(req);
  const template = TEMPLATES.find((t) => t.id === req.query.get("template"));
  if (!template) throw new HttpError(404, "Model necunoscut.", "not_found");
  return html(page(template.name, `<h1>FACTURĂ DEMO-0001</h1><p>Model: ${escapeHtml(template.name)}</p><table><tr><td>Produs exemplu</td><td>1</td><td>100.00</td></tr></table><p><strong>Total: 121.00 RON</strong></p>`));
}

function exchangeRate(req: StandinRequest): Reply {
  requireAuth(req);
  const rate = RATES[(req.query.get("currency") ?? "").toUpperCase()];
  return json(rate ? { found: true, rate, date: req.query.get("date") } : { found: false, rate: null });
}

export function registerInvoiceRoutes(router: Router): void {
  router
    .get("/facturi/items-history", itemsHistory)
    .get("/facturi/templates/list", (req) => (requireAuth(req), json(TEMPLATES)))
    .get("/facturi/templates/demo", templateDemo)
    .post("/facturi", create)
    .get("/facturi/:id", (req) => json(visible(findInvoice(req))))
    .patch("/facturi/:id", update)
    .put("/facturi/:id/items", replaceItems)
    .get("/facturi/:id/preview", preview)
    .get("/facturi/:id/pdf", pdf)
    .get("/facturi/:id/receipts", (req) => {
      const receipts = findInvoice(req).receipts.map(({ receipt_id, document_number }) => ({ receipt_id, document_number }));
      return json({ receipts, count: receipts.length });
    })
    .get("/chitante/:id/preview", receiptPreview)
    .get("/fx/curs", exchangeRate);
}

// Shared with the invoice actions, recurring templates and e-invoicing routes.
export { store as invoiceStore, findInvoice, visible as invoiceView, seedInvoice as buildInvoice, numberInSeries, type InvoiceRecord };
