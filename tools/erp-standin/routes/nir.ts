import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { catalogue, findProductByCode } from "./products";
import { bookMovement, warehouseByCode } from "./stock";
import type { SupplierInvoiceRecord } from "./supplier-invoices";
import { findSupplier } from "./suppliers";

type ReceiptLine = { id: number; product_id: number | null; product_name: string; product_code: string; unit: string; quantity: number; unit_price_no_vat: number; vat_rate: number };

type ReceiptRecord = {
  id: number;
  company_id: number;
  number: string;
  supplier_id: number | null;
  supplier_name: string;
  accompanying_document: string;
  receipt_date: string;
  warehouse_code: string;
  warehouse_id: number | null;
  currency: string;
  status: "posted" | "cancelled";
  items: ReceiptLine[];
};

const store = defineSlice("nir", () => ({
  rows: [
    {
      id: 1,
      company_id: 1,
      number: "NIR-0001",
      supplier_id: 1,
      supplier_name: "Materiale Construct SRL",
      accompanying_document: "MC-2026-0850",
      receipt_date: new Date(Date.now() - 12 * 86_400_000).toISOString().slice(0, 10),
      warehouse_code: "PRINC",
      warehouse_id: 1,
      currency: "RON",
      status: "posted",
      items: [{ id: 1, product_id: 1, product_name: "Ciment Portland 40kg", product_code: "CIM-40", unit: "buc", quantity: 80, unit_price_no_vat: 25.7, vat_rate: 19 }],
    },
  ] as ReceiptRecord[],
  nextId: 2,
  nextLineId: 2,
  nextNumber: 2,
}));

const round2 = (n: number) => Math.round((n + Number.EPSILON) * 100) / 100;

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function lineTotal(l: ReceiptLine): number {
  return round2(l.quantity * l.unit_price_no_vat * (1 + l.vat_rate / 100));
}

function answer(r: ReceiptRecord) {
  return {
    id: r.id,
    number: r.number,
    supplier_id: r.supplier_id,
    supplier_name: r.supplier_name,
    accompanying_document: r.accompanying_document,
    receipt_date: r.receipt_date,
    warehouse_code: r.warehouse_code,
    total_with_vat: r.items.reduce((s, l) => s + lineTotal(l), 0).toFixed(2),
    currency: r.currency,
    status: r.status,
    items: r.items.map((l) => ({
      id: l.id,
      product_name: l.product_name,
      product_code: l.product_code,
      unit: l.unit,
      quantity: String(l.quantity),
      unit_price_no_vat: l.unit_price_no_vat.toFixed(2),
      vat_rate: String(l.vat_rate),
      total: lineTotal(l).toFixed(2),
    })),
  };
}

type LineInput = Omit<ReceiptLine, "id" | "product_id">;

/**
 * Numbers the receipt and, when it names a known warehouse, books one entry per catalogue line
 * at its purchase price.
 */
function post(state: StandinState, company: number, head: Omit<ReceiptRecord, "id" | "company_id" | "number" | "status" | "items" | "warehouse_id">, lines: LineInput[]): ReceiptRecord {
  const db = store(state);
  const w = head.warehouse_code ? warehouseByCode(state, company, head.warehouse_code) : undefined;
  const number = `NIR-${String(db.nextNumber++).padStart(4, "0")}`;
  const items = lines.map((l): ReceiptLine => {
    // A line the catalogue does not know stays a document line: no stock is booked for it.
    const product = findProductByCode(state, company, l.product_code) ?? catalogue(state).find((p) => p.company_id === company && p.name.toLowerCase() === l.product_name.trim().toLowerCase());
    return { ...l, id: db.nextLineId++, product_id: product?.id ?? null };
  });
  const record: ReceiptRecord = { ...head, id: db.nextId++, company_id: company, number, status: "posted", warehouse_id: w?.id ?? null, warehouse_code: w?.code ?? head.warehouse_code, items };
  db.rows.push(record);
  if (w) {
    for (const l of items) {
      if (l.product_id === null || !(l.quantity > 0)) continue;
      bookMovement(state, { company_id: company, warehouse_id: w.id, product_id: l.product_id, movement_type: "purchase_in", quantity: l.quantity, unit_price: l.unit_price_no_vat, movement_date: head.receipt_date, reference: number });
    }
  }
  return record;
}

export function createReceiptFromInvoice(state: StandinState, company: number, invoice: SupplierInvoiceRecord, warehouseCode: string): ReceiptRecord {
  return post(
    state,
    company,
    { supplier_id: invoice.supplier_id, supplier_name: invoice.supplier.name, accompanying_document: invoice.invoice_number, receipt_date: new Date().toISOString().slice(0, 10), warehouse_code: warehouseCode, currency: invoice.currency },
    invoice.lines.map((l) => ({ product_name: l.description, product_code: l.code ?? "", unit: l.unit, quantity: l.quantity, unit_price_no_vat: l.unit_price, vat_rate: l.vat_rate })),
  );
}

function num(value: unknown): number {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

function create(req: StandinRequest): Reply {
  const company = companyId(req);
  const body = bodyOf(req);
  const s = findSupplier(req.state, company, Number(body.supplier_id));
  const lines = (Array.isArray(body.items) ? body.items : []).map((raw) => {
    const l = raw as Record<string, unknown>;
    return { product_name: text(l.product_name).trim(), product_code: text(l.product_code).trim(), unit: text(l.unit).trim() || "buc", quantity: num(l.quantity), unit_price_no_vat: num(l.unit_price_no_vat), vat_rate: num(l.vat_rate) };
  });
  if (!s || lines.length === 0 || lines.some((l) => !l.product_name)) throw new HttpError(400, "Furnizor și nume produse obligatorii.", "validation_error");
  const code = text(body.warehouse_code).trim();
  const record = post(req.state, company, { supplier_id: s.id, supplier_name: s.name, accompanying_document: text(body.accompanying_document).trim(), receipt_date: text(body.receipt_date) || new Date().toISOString().slice(0, 10), warehouse_code: code, currency: "RON" }, lines);
  return json(answer(record), 201);
}

function cancel(req: StandinRequest): Reply {
  const company = companyId(req);
  const record = store(req.state).rows.find((r) => r.company_id === company && r.id === Number(req.params.id));
  if (!record) throw new HttpError(404, "NIR-ul nu a fost găsit.", "not_found");
  if (record.status === "cancelled") throw new HttpError(409, "NIR-ul este deja anulat.", "invalid_state");
  record.status = "cancelled";
  if (record.warehouse_id !== null) {
    for (const l of record.items) {
      if (l.product_id === null || !(l.quantity > 0)) continue;
      bookMovement(req.state, { company_id: company, warehouse_id: record.warehouse_id, product_id: l.product_id, movement_type: "adjustment_out", quantity: -l.quantity, unit_price: l.unit_price_no_vat, reference: `Storno ${record.number}` });
    }
  }
  return json({ message: `NIR ${record.number} anulat; mișcările de stoc au fost inversate.` });
}

export function registerNirRoutes(router: Router): void {
  router
    .get("/nir", (req) => {
      const company = companyId(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
      const offset = Number(req.query.get("offset") ?? 0) || 0;
      const rows = store(req.state)
        .rows.filter((r) => r.company_id === company && (!q || r.number.toLowerCase().includes(q) || r.accompanying_document.toLowerCase().includes(q)))
        .reverse();
      return json({ items: rows.slice(offset, offset + limit).map(answer), count: rows.length });
    })
    .post("/nir", create)
    .delete("/nir/:id", cancel);
}
