import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import { partFile, partText, readMultipart } from "../multipart";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { buildInvoice, invoiceStore, numberInSeries } from "./invoices";
import { formatSeriesNumber, seriesOfCompany } from "./series";
import { findOfferTemplate, newTemplate, saveTemplate, templateFieldsFor, templateView } from "./offer-templates";

type Node = { type: string; attrs?: Record<string, unknown>; content?: Node[]; text?: string; marks?: { type: string }[] };

type OfferItem = {
  group_kind: string;
  group_label: string;
  name: string;
  description: string;
  unit: string;
  quantity: number;
  unit_price: number;
  vat_rate: number;
  image_asset_id: number | null;
  image_thumb_url: string | null;
};

export type OfferRecord = {
  id: number;
  company_id: number;
  number: string;
  title: string;
  subtitle: string;
  client_id: number;
  client_name: string;
  client_cui: string;
  client_registration_number: string;
  client_address: string;
  client_email: string;
  issue_date: string;
  valid_until: string | null;
  currency: string;
  notes: string;
  total: string;
  status: string;
  public_token: string;
  converted_invoice_id: number | null;
  converted_invoice_number: string | null;
  items: OfferItem[];
  content: { type: "doc"; content: Node[] };
  variables: Record<string, string>;
  header_brand: string;
  footer_text: string;
  template_id: number | null;
  /** The customer's acceptance: drawn signature, signed PDF or certificate. */
  signature: { method: string; signer_name: string; bytes: number } | null;
};

const CLOSED = ["accepted", "rejected", "converted_invoice", "converted_contract", "expired", "cancelled"];
const MARKER = "{{oferta.tabel_articole}}";

const t = (text: string): Node => ({ type: "text", text });
const p = (...content: Node[]): Node => ({ type: "paragraph", content });

function position(name: string, quantity: number, unit_price: number, fields: Partial<OfferItem> = {}): OfferItem {
  return { group_kind: "", group_label: "", name, description: "", unit: "buc", quantity, unit_price, vat_rate: 19, image_asset_id: null, image_thumb_url: null, ...fields };
}

export function offerTotal(items: OfferItem[]): string {
  const cents = items.reduce((sum, i) => sum + Math.round(i.quantity * i.unit_price * (100 + i.vat_rate)), 0);
  return (cents / 100).toFixed(2);
}

function seedOffer(id: number, fields: Partial<OfferRecord> & Pick<OfferRecord, "number" | "items">): OfferRecord {
  const base: OfferRecord = {
    id,
    company_id: 1,
    title: "",
    subtitle: "",
    client_id: 1,
    client_name: "Alfa Distribution SRL",
    client_cui: "RO16000010",
    client_registration_number: "J40/555/2018",
    client_address: "Str. Comerțului nr. 7, București",
    client_email: "contabilitate@alfa-distribution.ro",
    issue_date: "2026-12-05",
    valid_until: "2027-01-05",
    currency: "RON",
    notes: "",
    total: "0.00",
    status: "sent",
    public_token: `demo-offer-${id}`,
    converted_invoice_id: null,
    converted_invoice_number: null,
    content: { type: "doc", content: [{ type: "paragraph" }] },
    variables: {},
    header_brand: "",
    footer_text: "",
    template_id: null,
    signature: null,
    ...fields,
  };
  return { ...base, total: offerTotal(base.items) };
}

const store = defineSlice("offers", () => ({
  nextId: 100,
  nextNumber: 3,
  rows: [
    seedOffer(1, {
      number: "OF-0001",
      title: "Sistem de supraveghere video",
      subtitle: "Depozit Alfa, etapa 1",
      items: [position("Cameră IP 4MP", 4, 450, { group_kind: "camera", group_label: "Kit supraveghere" }), position("Instalare", 1, 800, { unit: "serv" })],
      content: {
        type: "doc",
        content: [
          { type: "heading", attrs: { level: 2 }, content: [t("Despre ofertă")] },
          p(t("Propunerea noastră pentru "), { type: "text", text: "{{client.nume}}", marks: [{ type: "bold" }] }, t(".")),
          p(t(MARKER)),
        ],
      },
    }),
    seedOffer(2, {
      number: "OF-0002",
      title: "Mentenanță anuală",
      client_id: 2,
      client_name: "Beta Servicii SRL",
      client_cui: "16000020",
      client_registration_number: "",
      client_address: "Bd. Unirii nr. 12, Cluj-Napoca",
      client_email: "",
      issue_date: "2026-11-20",
      status: "cancelled",
      items: [position("Abonament mentenanță", 12, 150)],
    }),
  ],
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

export function offersOfCompany(req: StandinRequest): OfferRecord[] {
  const id = companyId(req);
  return store(req.state).rows.filter((o) => o.company_id === id);
}

function findOffer(req: StandinRequest, id = Number(req.params.id)): OfferRecord {
  const found = offersOfCompany(req).find((o) => o.id === id);
  if (!found) throw new HttpError(404, "Oferta nu a fost găsită.", "not_found");
  return found;
}

function byToken(req: StandinRequest): OfferRecord {
  const found = store(req.state).rows.find((o) => o.public_token === req.params.token);
  if (!found) throw new HttpError(404, "Link invalid sau expirat.", "not_found");
  return found;
}

const visible = ({ company_id: _c, signature: _s, ...rest }: OfferRecord) => rest;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const today = () => new Date().toISOString().slice(0, 10);

function num(value: unknown, label: string): number {
  const n = typeof value === "number" ? value : Number(value);
  if (!Number.isFinite(n) || n < 0) throw bad(`${label} invalid.`);
  return n;
}

function readItems(value: unknown): OfferItem[] {
  if (!Array.isArray(value)) throw bad("Pozițiile lipsesc.");
  return value.map((raw) => {
    const r = (raw ?? {}) as Record<string, unknown>;
    const name = text(r.name).trim();
    if (!name) throw bad("Adaugă cel puțin o linie cu nume produs/serviciu.");
    return position(name, num(r.quantity ?? 0, "Cantitate"), num(r.unit_price ?? 0, "Preț"), {
      group_kind: text(r.group_kind),
      group_label: text(r.group_label).trim(),
      description: text(r.description),
      unit: text(r.unit) || "buc",
      vat_rate: num(r.vat_rate ?? 0, "TVA"),
      image_asset_id: typeof r.image_asset_id === "number" ? r.image_asset_id : null,
      image_thumb_url: typeof r.image_thumb_url === "string" && r.image_thumb_url ? r.image_thumb_url : null,
    });
  });
}

function isoOrNull(value: unknown, label: string): string | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) throw bad(`${label} invalidă.`);
  return value;
}

/** Creates an offer for one of the company's customers; shared with the opportunities. */
export function createOffer(req: StandinRequest, b: Record<string, unknown>): OfferRecord {
  const company = companyId(req);
  const client = findClient(req, Number(b.client_id));
  const currency = text(b.currency) || "RON";
  if (!["RON", "EUR", "USD"].includes(currency)) throw bad("Monedă necunoscută.");
  const items = readItems(b.items ?? []);
  const db = store(req.state);
  const record = seedOffer(db.nextId++, {
    company_id: company,
    number: `OF-${String(db.nextNumber++).padStart(4, "0")}`,
    title: text(b.title).trim(),
    client_id: client.id,
    client_name: client.name,
    client_cui: client.cui,
    client_registration_number: client.registration_number,
    client_address: [client.address, client.city].filter(Boolean).join(", "),
    client_email: client.email,
    issue_date: today(),
    valid_until: isoOrNull(b.valid_until, "Data de valabilitate"),
    currency,
    notes: text(b.notes),
    status: text(b.status) || "sent",
    public_token: randomBytes(12).toString("hex"),
    items,
  });
  if (b.template_id !== undefined && b.template_id !== null) {
    Object.assign(record, templateFieldsFor(findOfferTemplate(req, Number(b.template_id))));
    record.template_id = Number(b.template_id);
  }
  db.rows.push(record);
  return record;
}

function list(req: StandinRequest): Reply {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = offersOfCompany(req)
    .filter((o) => !q || [o.number, o.client_name, o.client_cui].some((v) => v.toLowerCase().includes(q)))
    .sort((a, b) => b.id - a.id);
  return json({ items: rows.slice(offset, offset + limit).map(visible), count: rows.length });
}

const CONTENT_TEXT = ["title", "subtitle", "header_brand", "footer_text", "client_name", "client_cui", "client_registration_number", "client_address", "client_email"] as const;

function updateContent(req: StandinRequest): Reply {
  const record = findOffer(req);
  const b = bodyOf(req);
  const draft = { ...record };
  for (const key of CONTENT_TEXT) if (b[key] !== undefined) draft[key] = text(b[key]);
  if (b.issue_date !== undefined) draft.issue_date = isoOrNull(b.issue_date, "Data emiterii") ?? record.issue_date;
  if (b.valid_until !== undefined) draft.valid_until = isoOrNull(b.valid_until, "Data de valabilitate");
  if (b.currency !== undefined) {
    if (!["RON", "EUR", "USD"].includes(text(b.currency))) throw bad("Monedă necunoscută.");
    draft.currency = text(b.currency);
  }
  if (b.content !== undefined) {
    const doc = b.content as { type?: unknown; content?: unknown };
    if (!doc || doc.type !== "doc" || (doc.content !== undefined && !Array.isArray(doc.content))) throw bad("Conținut invalid.");
    draft.content = doc as OfferRecord["content"];
  }
  if (b.variables !== undefined) {
    const vars = b.variables as Record<string, unknown>;
    if (!vars || typeof vars !== "object" || Array.isArray(vars)) throw bad("Variabile invalide.");
    draft.variables = Object.fromEntries(Object.entries(vars).filter(([, v]) => typeof v === "string")) as Record<string, string>;
  }
  Object.assign(record, draft);
  return json(visible(record));
}

function replaceItems(req: StandinRequest): Reply {
  const record = findOffer(req);
  const items = readItems(bodyOf(req).items);
  if (items.length === 0) throw bad("Adaugă cel puțin o poziție.");
  record.items = items;
  record.total = offerTotal(items);
  return json(visible(record));
}

function convert(req: StandinRequest): Reply {
  const record = findOffer(req);
  if (record.status === "cancelled" || record.converted_invoice_id) throw new HttpError(409, "Oferta nu mai poate fi convertită.", "conflict");
  const series =
    seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active && s.is_default) ??
    seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active);
  if (!series) throw new HttpError(400, "Nu există o serie activă de facturi.", "no_series");
  const db = invoiceStore(req.state);
  const number = numberInSeries(db.rows, series, undefined);
  const invoice = buildInvoice(db.nextId++, {
    company_id: record.company_id,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    client_id: record.client_id,
    client_name: record.client_name,
    client_cui: record.client_cui,
    issue_date: today(),
    due_date: null,
    currency: record.currency,
    notes: `Din oferta ${record.number}`,
    public_token: randomBytes(12).toString("hex"),
    items: record.items.map((i) => ({ name: i.name, description: i.description, unit: i.unit, quantity: i.quantity, unit_price: i.unit_price, vat_rate: i.vat_rate, discount_percent: 0 })),
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(invoice);
  Object.assign(record, { status: "converted_invoice", converted_invoice_id: invoice.id, converted_invoice_number: invoice.document_number });
  return json({ invoice_id: invoice.id, invoice_number: invoice.document_number });
}

function linkInvoice(req: StandinRequest): Reply {
  const record = findOffer(req);
  if (record.status === "cancelled") throw new HttpError(409, "Oferta este anulată.", "conflict");
  const invoiceId = Number(bodyOf(req).invoice_id);
  const invoice = invoiceStore(req.state).rows.find((i) => i.id === invoiceId && i.company_id === record.company_id);
  if (!invoice) throw new HttpError(404, "Factura nu a fost găsită.", "not_found");
  Object.assign(record, { status: "sold", converted_invoice_id: invoice.id, converted_invoice_number: invoice.document_number });
  return json(visible(record));
}

function unlinkInvoice(req: StandinRequest): Reply {
  const record = findOffer(req);
  if (!record.converted_invoice_id) throw new HttpError(409, "Oferta nu este legată de o factură.", "conflict");
  Object.assign(record, { status: record.status === "cancelled" ? "cancelled" : "sent", converted_invoice_id: null, converted_invoice_number: null });
  return json(visible(record));
}

function sendEmail(req: StandinRequest): Reply {
  const record = findOffer(req);
  const to = text(bodyOf(req).to).trim() || record.client_email || findClient(req, record.client_id).email;
  if (!to) throw new HttpError(400, "Clientul nu are adresă de email.", "no_email");
  return json({ message: `Oferta ${record.number} a fost trimisă pe email la ${to}.` });
}

/** The phone an offer's text goes to (the document SMS endpoint). */
export function offerSmsPhone(req: StandinRequest, id: number): string {
  const record = findOffer(req, id);
  const phone = findClient(req, record.client_id).phone;
  if (!phone) throw new HttpError(400, "Clientul nu are număr de telefon.", "no_phone");
  return phone;
}

// --- rendering: the PDF and the HTML preview, variables and the positions marker replaced

const escapeHtml = (s: string) => s.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]!);

function variablesOf(record: OfferRecord): Record<string, string> {
  const subtotal = record.items.reduce((s, i) => s + i.quantity * i.unit_price, 0);
  return {
    "firma.nume": "Demo Construct SRL",
    "firma.cui": "RO16000001",
    "client.nume": record.client_name,
    "client.cui": record.client_cui,
    "client.regCom": record.client_registration_number,
    "client.adresa": record.client_address,
    "client.email": record.client_email,
    "oferta.numar": record.number,
    "oferta.data": record.issue_date,
    "oferta.valabil_pana": record.valid_until ?? "",
    "oferta.moneda": record.currency,
    "oferta.subtotal": subtotal.toFixed(2),
    "oferta.tva": (Number(record.total) - subtotal).toFixed(2),
    "oferta.total": record.total,
    ...record.variables,
  };
}

const fill = (s: string, vars: Record<string, string>) => s.replace(/\{\{\s*([\w.]+)\s*\}\}/g, (m, key: string) => vars[key] ?? m);

function nodeText(node: Node): string {
  if (node.type === "text") return node.text ?? "";
  if (node.type === "hardBreak") return "\n";
  return (node.content ?? []).map(nodeText).join("");
}

function itemsTable(record: OfferRecord): string {
  const rows = record.items
    .map((i, n) => `<tr><td>${n + 1}</td><td>${escapeHtml(i.name)}</td><td>${i.quantity}</td><td>${i.unit_price.toFixed(2)}</td><td>${i.vat_rate}%</td><td>${(i.quantity * i.unit_price * (1 + i.vat_rate / 100)).toFixed(2)}</td></tr>`)
    .join("");
  return `<table><thead><tr><th>Nr</th><th>Articol</th><th>Cant</th><th>Preț</th><th>TVA</th><th>Total</th></tr></thead><tbody>${rows}</tbody></table>`;
}

function inlineHtml(node: Node, vars: Record<string, string>): string {
  if (node.type === "hardBreak") return "<br>";
  if (node.type !== "text") return (node.content ?? []).map((n) => inlineHtml(n, vars)).join("");
  let out = escapeHtml(fill(node.text ?? "", vars));
  for (const mark of node.marks ?? []) {
    const tag = { bold: "strong", italic: "em", underline: "u" }[mark.type];
    if (tag) out = `<${tag}>${out}</${tag}>`;
  }
  return out;
}

function blockHtml(node: Node, record: OfferRecord, vars: Record<string, string>): string {
  const inner = () => (node.content ?? []).map((n) => inlineHtml(n, vars)).join("");
  switch (node.type) {
    case "heading":
      return `<h${Number(node.attrs?.level) || 2}>${inner()}</h${Number(node.attrs?.level) || 2}>`;
    case "paragraph":
      return nodeText(node).trim() === MARKER ? itemsTable(record) : `<p>${inner()}</p>`;
    case "bulletList":
    case "orderedList": {
      const tag = node.type === "bulletList" ? "ul" : "ol";
      return `<${tag}>${(node.content ?? []).map((li) => `<li>${escapeHtml(fill(nodeText(li), vars))}</li>`).join("")}</${tag}>`;
    }
    case "table":
      return `<table>${(node.content ?? [])
        .map((row) => `<tr>${(row.content ?? []).map((c) => (c.type === "tableHeader" ? `<th>${escapeHtml(fill(nodeText(c), vars))}</th>` : `<td>${escapeHtml(fill(nodeText(c), vars))}</td>`)).join("")}</tr>`)
        .join("")}</table>`;
    case "horizontalRule":
      return "<hr>";
    case "spacer":
      return `<div style="height:${Number(node.attrs?.height) || 24}px"></div>`;
    case "pageBreak":
      return `<div style="page-break-after:always"></div>`;
    case "image":
      return /^(https?:|data:image\/)/.test(String(node.attrs?.src ?? "")) ? `<img src="${escapeHtml(String(node.attrs?.src))}" alt="${escapeHtml(String(node.attrs?.alt ?? ""))}">` : "";
    default:
      return `<p>${escapeHtml(nodeText(node))}</p>`;
  }
}

export function offerHtml(record: OfferRecord): string {
  const vars = variablesOf(record);
  const body = record.content.content.map((n) => blockHtml(n, record, vars)).join("\n");
  const brand = fill(record.header_brand || `${record.client_name} | Ofertă comercială`, vars);
  // The script only marks the page: a preview shown without scripts never runs it.
  return `<!doctype html><html lang="ro"><head><meta charset="utf-8"><title>${escapeHtml(record.number)}</title>
<style>body{font-family:sans-serif;margin:40px;color:#111}header{text-align:right;color:#64748b;font-size:12px}table{width:100%;border-collapse:collapse}td,th{border-bottom:1px solid #ddd;padding:4px;text-align:left}footer{text-align:center;color:#64748b;font-size:12px;margin-top:32px}</style>
</head><body><header>${escapeHtml(brand)}</header><h1>${escapeHtml(fill(record.title || "OFERTĂ COMERCIALĂ", vars))}</h1>${record.subtitle ? `<h2>${escapeHtml(fill(record.subtitle, vars))}</h2>` : ""}
<p>Oferta ${escapeHtml(record.number)} · ${record.issue_date} · ${escapeHtml(record.client_name)}</p>
${body}
<p><strong>Total: ${record.total} ${escapeHtml(record.currency)}</strong></p>
<footer>${escapeHtml(fill(record.footer_text, vars))}</footer><script>document.body.setAttribute("data-script-ran","yes")</script></body></html>`;
}

export function offerPdf(record: OfferRecord): Buffer {
  const vars = variablesOf(record);
  const lines = [
    `${record.title || "OFERTA COMERCIALA"} - ${record.number}`,
    `Client: ${record.client_name} (${record.client_cui})`,
    `Data: ${record.issue_date}  Valabila pana: ${record.valid_until ?? "-"}`,
    "",
    ...record.content.content.map((n) => fill(nodeText(n), vars)).filter((l) => l.trim() && l.trim() !== MARKER),
    "",
    ...record.items.map((i, n) => `${n + 1}. ${i.name}  ${i.quantity} x ${i.unit_price.toFixed(2)}  TVA ${i.vat_rate}%`),
    "",
    `Total: ${record.total} ${record.currency}`,
    record.signature ? `Acceptata si semnata de ${record.signature.signer_name} (${record.signature.method})` : "",
  ];
  return pdfDocument(`Oferta ${record.number}`, lines);
}

const pdfReply = (bytes: Buffer, fileName: string): Reply => ({
  status: 200,
  body: bytes,
  headers: { "Content-Type": "application/pdf", "Content-Disposition": `attachment; filename="${fileName}"` },
});

const html = (body: string): Reply => ({ status: 200, body, headers: { "Content-Type": "text/html; charset=utf-8" } });

// --- the public page

function publicView(record: OfferRecord) {
  return {
    number: record.number,
    title: record.title,
    subtitle: record.subtitle,
    issue_date: record.issue_date,
    valid_until: record.valid_until,
    status: record.status,
    logo_data_uri: null,
    company_name: "Demo Construct SRL",
    client_name: record.client_name,
    total: record.total,
    currency: record.currency,
  };
}

function openForAnswer(record: OfferRecord): void {
  if (CLOSED.includes(record.status)) throw new HttpError(409, "Oferta nu mai poate fi acceptată sau refuzată.", "closed");
}

function publicAction(req: StandinRequest): Reply {
  const record = byToken(req);
  openForAnswer(record);
  const action = text(bodyOf(req).action);
  if (action === "reject") record.status = "rejected";
  else if (action === "accept") record.status = "accepted";
  else throw bad("Acțiune necunoscută.");
  return json({ status: record.status });
}

const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47]);

function signAccept(req: StandinRequest): Reply {
  const record = byToken(req);
  openForAnswer(record);
  const parts = readMultipart(req);
  const file = partFile(parts, "signature_file");
  if (!file || file.data.length < 8 || !file.data.subarray(0, 4).equals(PNG)) throw bad("Semnătura trebuie trimisă ca imagine PNG.");
  record.status = "accepted";
  record.signature = { method: "manual", signer_name: partText(parts, "signer_name") || record.client_name, bytes: file.data.length };
  return json({ status: record.status });
}

function uploadSigned(req: StandinRequest): Reply {
  const record = byToken(req);
  openForAnswer(record);
  const parts = readMultipart(req);
  const file = partFile(parts, "file");
  if (!file || !file.data.subarray(0, 5).toString("latin1").startsWith("%PDF-")) throw bad("Fișierul trebuie să fie un PDF semnat.");
  record.status = "accepted";
  record.signature = { method: partText(parts, "signature_format") || "pkcs7_pades", signer_name: record.client_name, bytes: file.data.length };
  return json({ status: record.status });
}

/** The remote signing service is imitated by a page of the stand-in that signs at once. */
function adesStart(req: StandinRequest): Reply {
  const record = byToken(req);
  openForAnswer(record);
  const origin = typeof req.headers.origin === "string" ? req.headers.origin : "";
  const back = /^http:\/\/(localhost|127\.0\.0\.1)(:\d+)?$/.test(origin) ? `${origin}/o/${record.public_token}` : "";
  const self = `http://${req.headers.host ?? "127.0.0.1:8000"}/api/oferte-publice/${encodeURIComponent(record.public_token)}/ades/complete`;
  return json({ redirect_url: back ? `${self}?return=${encodeURIComponent(back)}` : self });
}

function adesComplete(req: StandinRequest): Reply {
  const record = byToken(req);
  if (!CLOSED.includes(record.status)) {
    record.status = "accepted";
    record.signature = { method: "ades", signer_name: record.client_name, bytes: 0 };
  }
  const back = req.query.get("return") ?? "";
  if (/^http:\/\/(localhost|127\.0\.0\.1)(:\d+)?\/o\//.test(back)) return { status: 302, headers: { Location: back } };
  return html("<!doctype html><meta charset=utf-8><p>Oferta a fost semnată.</p>");
}

function contractFromOffer(req: StandinRequest): Reply {
  const record = findOffer(req);
  if (record.status === "cancelled" || record.converted_invoice_id) throw new HttpError(409, "Din această ofertă nu se mai poate genera un contract.", "conflict");
  const name = text(bodyOf(req).name).trim() || `Contract bazat pe oferta ${record.number}`;
  record.status = "converted_contract";
  const number = `CTR-${String(record.id).padStart(4, "0")}`;
  return json({ id: record.id, number, name }, 201);
}

export function registerOfferRoutes(router: Router): void {
  router
    .get("/oferte", list)
    .post("/oferte", (req) => json(visible(createOffer(req, bodyOf(req))), 201))
    .get("/oferte/:id", (req) => json(visible(findOffer(req))))
    .patch("/oferte/:id", (req) => {
      const record = findOffer(req);
      const b = bodyOf(req);
      if (b.notes !== undefined) record.notes = text(b.notes);
      if (b.title !== undefined) record.title = text(b.title);
      return json(visible(record));
    })
    .delete("/oferte/:id", (req) => {
      const record = findOffer(req);
      record.status = "cancelled";
      return json(visible(record));
    })
    .delete("/oferte/:id/permanent", (req) => {
      const record = findOffer(req);
      const db = store(req.state);
      db.rows = db.rows.filter((o) => o !== record);
      return noContent();
    })
    .patch("/oferte/:id/content", updateContent)
    .post("/oferte/:id/items/replace", replaceItems)
    .post("/oferte/:id/convert-to-invoice", convert)
    .post("/oferte/:id/link-invoice", linkInvoice)
    .post("/oferte/:id/unlink-invoice", unlinkInvoice)
    .post("/oferte/:id/send-email", sendEmail)
    .get("/oferte/:id/download", (req) => {
      const record = findOffer(req);
      return pdfReply(offerPdf(record), `Oferta_${record.number}.pdf`);
    })
    .post("/oferte/:id/apply-template/:templateId", (req) => {
      const record = findOffer(req);
      const t = findOfferTemplate(req, Number(req.params.templateId));
      Object.assign(record, templateFieldsFor(t), { template_id: t.id });
      return json(visible(record));
    })
    .post("/oferte/:id/save-as-template", (req) => {
      const record = findOffer(req);
      const b = bodyOf(req);
      const fields = {
        name: b.name,
        category: b.category ?? "generic",
        description: b.description ?? "",
        is_default: b.is_default === true,
        title: record.title,
        subtitle: record.subtitle,
        header_brand: record.header_brand,
        footer_text: record.footer_text,
        content: structuredClone(record.content),
      };
      return json(templateView(saveTemplate(req, newTemplate(req), fields, true)), 201);
    })
    .post("/contracte/from-offer/:id", contractFromOffer)
    .get("/oferte-publice/:token", (req) => json(publicView(byToken(req))))
    .get("/oferte-publice/:token/preview", (req) => html(offerHtml(byToken(req))))
    .get("/oferte-publice/:token/download", (req) => {
      const record = byToken(req);
      return pdfReply(offerPdf(record), `Oferta_${record.number}.pdf`);
    })
    .get("/oferte-publice/:token/preview-pdf", (req) => pdfReply(offerPdf(byToken(req)), "preview.pdf"))
    .post("/oferte-publice/:token/action", publicAction)
    .post("/oferte-publice/:token/sign-accept", signAccept)
    .post("/oferte-publice/:token/upload-signed", uploadSigned)
    .post("/oferte-publice/:token/ades/start", adesStart)
    .get("/oferte-publice/:token/ades/complete", adesComplete);
}

export { store as offerStore, findOffer };
