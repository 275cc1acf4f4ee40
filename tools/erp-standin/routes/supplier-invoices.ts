import { strToU8, unzipSync, zipSync } from "fflate";
import { accounts, normaliseCui, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { createReceiptFromInvoice } from "./nir";
import { warehouseByCode } from "./stock";
import { supplierByCui, type SupplierRecord } from "./suppliers";
import { buildUbl, parseUbl, type UblInvoice, type UblLine, type UblParty } from "./ubl";

export type SupplierInvoiceRecord = UblInvoice & {
  id: number;
  company_id: number;
  supplier_id: number;
  paid_amount: number;
  source: "efactura_auto" | "manual";
  status: "imported" | "under_review" | "approved" | "rejected" | "paid";
  destination: "none" | "expense" | "reception";
  category: string | null;
  xml: string;
};

/** Companies whose SPV access is set up in the stand-in. */
const SPV_COMPANIES = new Set([1]);

const EXPENSE_CATEGORIES = ["utilitati", "chirie", "combustibil", "software", "marketing", "consultanta", "protocol", "transport", "echipament", "altele"];

function daysAgo(days: number): string {
  return new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10);
}

const round2 = (n: number) => Math.round((n + Number.EPSILON) * 100) / 100;

function invoiceOf(number: string, supplier: UblParty, buyer: UblParty, date: string, lines: Omit<UblLine, "line_amount">[], currency = "RON"): UblInvoice {
  const full = lines.map((l) => ({ ...l, line_amount: round2(l.quantity * l.unit_price) }));
  const subtotal = round2(full.reduce((s, l) => s + l.line_amount, 0));
  const vat = round2(full.reduce((s, l) => s + (l.line_amount * l.vat_rate) / 100, 0));
  const due = new Date(Date.parse(`${date}T12:00:00Z`) + 30 * 86_400_000).toISOString().slice(0, 10);
  return { invoice_number: number, invoice_date: date, due_date: due, currency, supplier, buyer, lines: full, subtotal, vat_total: vat, total: round2(subtotal + vat) };
}

const MATERIALE: UblParty = { name: "MATERIALE CONSTRUCT SRL", cui: "RO21000011", address: "Șos. Industriilor nr. 7", city: "București", county: "București" };
const ENERGIE: UblParty = { name: "ENERGIE URBANĂ SA", cui: "RO21000022", address: "Bd. Energiei nr. 1", city: "București", county: "București" };
const BIROTICA: UblParty = { name: "BIROTICA PLUS SRL", cui: "RO21000066", address: "Str. Hârtiei nr. 9", city: "Ilfov", county: "Ilfov" };

function buyerOf(state: StandinState, company: number): UblParty {
  const c = accounts(state).companies.find((x) => x.id === company);
  return { name: c?.name ?? "", cui: c?.cui ?? "", address: c?.address ?? "", city: c?.city ?? "", county: c?.county ?? "" };
}

/** What ANAF holds in the SPV of each connected company, by how many days ago it arrived. */
function spvInbox(state: StandinState, company: number): { days: number; invoice: UblInvoice }[] {
  const buyer = buyerOf(state, company);
  return [
    { days: 3, invoice: invoiceOf("MC-2026-0912", MATERIALE, buyer, daysAgo(3), [{ description: "Ciment Portland 40kg", code: "CIM-40", quantity: 50, unit: "buc", unit_price: 25.9, vat_rate: 19 }, { description: "Bloc BCA 60x25x20", code: "CAR-BCA", quantity: 100, unit: "buc", unit_price: 8.3, vat_rate: 19 }]) },
    { days: 5, invoice: invoiceOf("EU 884512", ENERGIE, buyer, daysAgo(5), [{ description: "Energie electrică noiembrie", quantity: 1250, unit: "buc", unit_price: 0.92, vat_rate: 19 }]) },
    { days: 20, invoice: invoiceOf("BP/2026/331", BIROTICA, buyer, daysAgo(20), [{ description: "Hârtie copiator A4", quantity: 20, unit: "buc", unit_price: 24, vat_rate: 19 }]) },
  ];
}

const store = defineSlice("supplier-invoices", () => ({ rows: [] as SupplierInvoiceRecord[], nextId: 1, seeded: false }));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function insert(state: StandinState, company: number, invoice: UblInvoice, supplier: SupplierRecord, source: SupplierInvoiceRecord["source"], xml?: string): SupplierInvoiceRecord {
  const db = store(state);
  const record: SupplierInvoiceRecord = {
    ...invoice,
    id: db.nextId++,
    company_id: company,
    supplier_id: supplier.id,
    paid_amount: 0,
    source,
    status: "imported",
    destination: "none",
    category: null,
    xml: xml ?? buildUbl(invoice),
  };
  db.rows.push(record);
  return record;
}

/** The seeded register: two invoices already pulled (one of them settled) and one imported by hand. */
function rows(state: StandinState): SupplierInvoiceRecord[] {
  const db = store(state);
  if (!db.seeded) {
    db.seeded = true;
    const buyer = buyerOf(state, 1);
    const old1 = invoiceOf("MC-2026-0850", MATERIALE, buyer, daysAgo(25), [{ description: "Ciment Portland 40kg", code: "CIM-40", quantity: 80, unit: "buc", unit_price: 25.7, vat_rate: 19 }]);
    const a = insert(state, 1, old1, supplierByCui(state, 1, MATERIALE.cui, "Materiale Construct SRL"), "efactura_auto");
    Object.assign(a, { status: "paid", destination: "reception", paid_amount: a.total });
    const old2 = invoiceOf("FA/2026/15", ENERGIE, buyer, daysAgo(15), [{ description: "Energie electrică octombrie", quantity: 1100, unit: "buc", unit_price: 0.9, vat_rate: 19 }]);
    insert(state, 1, old2, supplierByCui(state, 1, ENERGIE.cui, "Energie Urbană SA"), "efactura_auto");
    const old3 = invoiceOf("TR 1021", { name: "TRANSPORT RAPID SRL", cui: "RO21000033", address: "Str. Gării 2", city: "Ploiești", county: "Prahova" }, buyer, daysAgo(9), []);
    const manual = { ...old3, subtotal: 1500, vat_total: 285, total: 0 };
    insert(state, 1, manual, supplierByCui(state, 1, "RO21000033", "Transport Rapid SRL"), "manual");
  }
  return db.rows;
}

function isDuplicate(state: StandinState, company: number, invoice: UblInvoice): boolean {
  const cui = normaliseCui(invoice.supplier.cui);
  return rows(state).some((r) => r.company_id === company && normaliseCui(r.supplier.cui) === cui && r.invoice_number.trim().toLowerCase() === invoice.invoice_number.trim().toLowerCase());
}

export function createSupplierInvoice(
  state: StandinState,
  company: number,
  input: { invoice_number: string; supplier: SupplierRecord; currency: string; lines: Omit<UblLine, "line_amount">[] },
): SupplierInvoiceRecord {
  rows(state);
  const s = input.supplier;
  const invoice = invoiceOf(input.invoice_number, { name: s.legal_name || s.name, cui: s.cui, address: s.address, city: s.city, county: s.county }, buyerOf(state, company), new Date().toISOString().slice(0, 10), input.lines, input.currency);
  return insert(state, company, invoice, s, "manual");
}

/** A settlement recorded by the payments service lowers what is left to pay. */
export function recordSupplierPayment(state: StandinState, company: number, id: number, amount: number): void {
  const record = rows(state).find((r) => r.company_id === company && r.id === id);
  if (!record) throw new HttpError(404, "Factura furnizor nu a fost găsită.", "not_found");
  record.paid_amount = round2(record.paid_amount + amount);
  if (record.paid_amount + 0.001 >= shownTotal(record)) record.status = "paid";
}

function shownTotal(r: UblInvoice): number {
  return r.total > 0 ? r.total : round2(r.subtotal + r.vat_total);
}

function listAnswer(r: SupplierInvoiceRecord) {
  return {
    id: r.id,
    invoice_number: r.invoice_number,
    supplier_id: r.supplier_id,
    supplier_name: r.supplier.name,
    supplier_cui: r.supplier.cui,
    invoice_date: r.invoice_date,
    total: shownTotal(r).toFixed(2),
    paid_amount: r.paid_amount.toFixed(2),
    currency: r.currency,
    source: r.source,
    status: r.status,
    destination: r.destination,
  };
}

function own(req: StandinRequest): SupplierInvoiceRecord {
  const company = companyId(req);
  const found = rows(req.state).find((r) => r.company_id === company && r.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Factura furnizor nu a fost găsită.", "not_found");
  return found;
}

function list(req: StandinRequest): Reply {
  const company = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const review = req.query.get("requires_review") === "true";
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const found = rows(req.state)
    .filter((r) => r.company_id === company)
    .filter((r) => !review || r.status === "imported" || r.status === "under_review")
    .filter((r) => !q || r.invoice_number.toLowerCase().includes(q) || r.supplier.name.toLowerCase().includes(q))
    .sort((a, b) => b.invoice_date.localeCompare(a.invoice_date) || b.id - a.id);
  return json({ items: found.slice(offset, offset + limit).map(listAnswer), count: found.length });
}

function preview(req: StandinRequest): Reply {
  const r = own(req);
  // Read back from the stored XML, as the service does.
  const parsed = parseUbl(r.xml);
  return json({
    id: r.id,
    invoice_number: parsed.invoice_number,
    invoice_date: parsed.invoice_date,
    due_date: parsed.due_date,
    currency: parsed.currency,
    destination: r.destination,
    status: r.status,
    supplier: parsed.supplier,
    buyer: parsed.buyer,
    lines: parsed.lines.map(({ description, quantity, unit, unit_price, line_amount }) => ({ description, quantity: String(quantity), unit, unit_price: unit_price.toFixed(2), line_amount: line_amount.toFixed(2) })),
    subtotal: r.subtotal.toFixed(2),
    vat_total: r.vat_total.toFixed(2),
    total: r.total.toFixed(2),
  });
}

function invoicePdf(r: SupplierInvoiceRecord): Buffer {
  return pdfDocument(`Factura ${r.invoice_number} din ${r.invoice_date}`, [
    `Furnizor: ${r.supplier.name} (${r.supplier.cui})`,
    `Cumparator: ${r.buyer.name} (${r.buyer.cui})`,
    "",
    ...r.lines.map((l) => `${l.description}: ${l.quantity} ${l.unit} x ${l.unit_price.toFixed(2)} = ${l.line_amount.toFixed(2)} ${r.currency}`),
    "",
    `Subtotal: ${r.subtotal.toFixed(2)}  TVA: ${r.vat_total.toFixed(2)}  Total: ${shownTotal(r).toFixed(2)} ${r.currency}`,
  ]);
}

const fileSafe = (name: string) => name.replace(/[^A-Za-z0-9._-]+/g, "-");

function exportZip(req: StandinRequest): Reply {
  const company = companyId(req);
  const from = req.query.get("date_from") ?? "";
  const to = req.query.get("date_to") ?? "";
  const content = req.query.get("content") ?? "both";
  if (!["xml", "pdf", "both"].includes(content)) throw new HttpError(400, "Conținut necunoscut.", "validation_error");
  const files: Record<string, Uint8Array> = {};
  for (const r of rows(req.state).filter((x) => x.company_id === company)) {
    if ((from && r.invoice_date < from) || (to && r.invoice_date > to)) continue;
    const base = `${fileSafe(r.supplier.cui)}_${fileSafe(r.invoice_number)}`;
    if (content !== "pdf") files[`${base}.xml`] = strToU8(r.xml);
    if (content !== "xml") files[`${base}.pdf`] = invoicePdf(r);
  }
  if (Object.keys(files).length === 0) throw new HttpError(404, "Nicio factură primită în perioada aleasă.", "not_found");
  return { status: 200, body: Buffer.from(zipSync(files)), headers: { "Content-Type": "application/zip" } };
}

/** Each XML file (loose or inside a ZIP) becomes an invoice, unless the supplier already sent that number. */
async function importXml(req: StandinRequest): Promise<Reply> {
  const company = companyId(req);
  const type = String(req.headers["content-type"] ?? "");
  if (!type.startsWith("multipart/form-data")) throw new HttpError(400, "Trimite fișierele XML sau ZIP.", "validation_error");
  const form = await new Response(new Uint8Array(req.rawBody), { headers: { "Content-Type": type } }).formData();
  const files = form.getAll("files").filter((f): f is File => typeof f !== "string");
  if (files.length === 0) throw new HttpError(400, "Trimite fișierele XML sau ZIP.", "validation_error");
  let imported = 0;
  let duplicates = 0;
  const errors: string[] = [];
  const take = (name: string, xml: string) => {
    try {
      const invoice = parseUbl(xml);
      if (isDuplicate(req.state, company, invoice)) {
        duplicates++;
        return;
      }
      const s = supplierByCui(req.state, company, invoice.supplier.cui, invoice.supplier.name, { address: invoice.supplier.address, city: invoice.supplier.city, county: invoice.supplier.county });
      insert(req.state, company, invoice, s, "manual", xml);
      imported++;
    } catch (error) {
      errors.push(`${name}: ${(error as Error).message}`);
    }
  };
  for (const file of files) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.zip$/i.test(file.name)) {
      let entries: Record<string, Uint8Array>;
      try {
        entries = unzipSync(bytes);
      } catch {
        errors.push(`${file.name}: arhivă ZIP invalidă`);
        continue;
      }
      for (const [name, data] of Object.entries(entries)) {
        if (/\.xml$/i.test(name) && !/(^|\/)semnatura_/i.test(name)) take(`${file.name}/${name}`, new TextDecoder().decode(data));
      }
    } else if (/\.xml$/i.test(file.name)) {
      take(file.name, new TextDecoder().decode(bytes));
    } else {
      errors.push(`${file.name}: tip de fișier neacceptat`);
    }
  }
  return json({ imported, duplicates, errors });
}

function syncSpv(req: StandinRequest): Reply {
  const company = companyId(req);
  if (!SPV_COMPANIES.has(company)) throw new HttpError(400, "ANAF SPV neconfigurat pentru această firmă.", "not_configured");
  const days = Number(bodyOf(req).days);
  if (!Number.isInteger(days) || days < 1 || days > 60) throw new HttpError(400, "Intervalul trebuie să fie între 1 și 60 de zile.", "validation_error");
  let imported = 0;
  let skipped = 0;
  for (const { days: age, invoice } of spvInbox(req.state, company)) {
    if (age > days) continue;
    if (isDuplicate(req.state, company, invoice)) {
      skipped++;
      continue;
    }
    insert(req.state, company, invoice, supplierByCui(req.state, company, invoice.supplier.cui, invoice.supplier.name), "efactura_auto");
    imported++;
  }
  return json({ message: `Sincronizare SPV finalizată: ${imported} facturi primite noi în ultimele ${days} zile.`, imported, skipped_duplicate: skipped, errors: 0 });
}

function classify(req: StandinRequest): Reply {
  const r = own(req);
  if (r.destination !== "none") throw new HttpError(409, "Factura a fost deja clasificată.", "already_classified");
  const body = bodyOf(req);
  const destination = text(body.destination);
  if (destination === "expense") {
    const category = text(body.category) || "altele";
    if (!EXPENSE_CATEGORIES.includes(category)) throw new HttpError(400, "Categorie necunoscută.", "validation_error");
    r.destination = "expense";
    r.category = category;
  } else if (destination === "reception") {
    const code = text(body.warehouse_code).trim();
    if (code && !warehouseByCode(req.state, r.company_id, code)) throw new HttpError(400, `Gestiunea ${code} nu există.`, "validation_error");
    createReceiptFromInvoice(req.state, r.company_id, r, code);
    r.destination = "reception";
  } else {
    throw new HttpError(400, "Destinație necunoscută.", "validation_error");
  }
  if (r.status === "imported" || r.status === "under_review") r.status = "approved";
  return json({ destination: r.destination });
}

export function registerSupplierInvoiceRoutes(router: Router): void {
  router
    .get("/facturi-furnizori", list)
    .get("/facturi-furnizori/export-zip", exportZip)
    .post("/facturi-furnizori/import-xml", importXml)
    .patch("/facturi-furnizori/:id", (req) => {
      const r = own(req);
      const status = text(bodyOf(req).status);
      if (!["imported", "under_review", "approved", "rejected", "paid"].includes(status)) throw new HttpError(400, "Status necunoscut.", "validation_error");
      r.status = status as SupplierInvoiceRecord["status"];
      return json(listAnswer(r));
    })
    .get("/facturi-furnizori/:id/preview", preview)
    .post("/facturi-furnizori/:id/classify", classify)
    .get("/facturi-furnizori/:id/xml", (req) => ({ status: 200, body: own(req).xml, headers: { "Content-Type": "application/xml; charset=utf-8" } }))
    .get("/facturi-furnizori/:id/pdf", (req) => ({ status: 200, body: invoicePdf(own(req)), headers: { "Content-Type": "application/pdf" } }))
    .post("/integrations/anaf/sync-spv", syncSpv);
}
