import { normaliseCui, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { createSupplierInvoice } from "./supplier-invoices";

export type SupplierRecord = {
  id: number;
  company_id: number;
  name: string;
  cui: string;
  legal_name: string;
  vat_number: string;
  registration_number: string;
  email: string;
  phone: string;
  contact_person: string;
  country: string;
  address: string;
  city: string;
  county: string;
  postal_code: string;
  iban: string;
  bank_name: string;
  notes: string;
  is_active: boolean;
};

type OrderRecord = {
  id: number;
  company_id: number;
  number: string;
  supplier_id: number;
  order_date: string;
  status: string;
  currency: string;
  items: { name: string; quantity: number; unit_price: number; vat_rate: number }[];
};

const TEXT_FIELDS = [
  "name",
  "cui",
  "legal_name",
  "vat_number",
  "registration_number",
  "email",
  "phone",
  "contact_person",
  "country",
  "address",
  "city",
  "county",
  "postal_code",
  "iban",
  "bank_name",
  "notes",
] as const;

function supplier(id: number, company_id: number, fields: Partial<SupplierRecord> & Pick<SupplierRecord, "name" | "cui">): SupplierRecord {
  return {
    id,
    company_id,
    legal_name: fields.name,
    vat_number: "",
    registration_number: "",
    email: "",
    phone: "",
    contact_person: "",
    country: "RO",
    address: "",
    city: "",
    county: "",
    postal_code: "",
    iban: "",
    bank_name: "",
    notes: "",
    is_active: true,
    ...fields,
  };
}

const store = defineSlice("suppliers", () => ({
  suppliers: [
    supplier(1, 1, {
      name: "Materiale Construct SRL",
      cui: "RO21000011",
      legal_name: "MATERIALE CONSTRUCT SRL",
      registration_number: "J40/2211/2010",
      email: "vanzari@materialeconstruct.ro",
      phone: "0213100200",
      address: "Șos. Industriilor nr. 7",
      city: "București",
      county: "București",
      iban: "RO49AAAA1B31007593840000",
      bank_name: "Banca Demo",
    }),
    supplier(2, 1, { name: "Energie Urbană SA", cui: "RO21000022", city: "București", county: "București", email: "facturi@energieurbana.ro" }),
    supplier(3, 1, { name: "Transport Rapid SRL", cui: "RO21000033", city: "Ploiești", county: "Prahova", phone: "0244000111" }),
    supplier(4, 1, { name: "Vechi Furnizor SRL", cui: "RO21000044", city: "Brașov", is_active: false }),
    supplier(5, 2, { name: "Agro Inputuri SRL", cui: "RO21000055", city: "Cluj-Napoca", county: "Cluj" }),
  ],
  orders: [
    { id: 1, company_id: 1, number: "CF-0001", supplier_id: 1, order_date: "2026-11-20", status: "received", currency: "RON", items: [{ name: "Ciment Portland 40kg", quantity: 80, unit_price: 25.7, vat_rate: 19 }] },
    { id: 2, company_id: 1, number: "CF-0002", supplier_id: 1, order_date: "2026-12-10", status: "sent", currency: "RON", items: [{ name: "Bloc BCA 60x25x20", quantity: 200, unit_price: 8.2, vat_rate: 19 }] },
  ] as OrderRecord[],
  nextId: 6,
  nextOrderId: 3,
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

export function findSupplier(state: StandinState, company: number, id: number): SupplierRecord | undefined {
  return store(state).suppliers.find((s) => s.company_id === company && s.id === id);
}

/** The supplier of an incoming document by tax id, created when it is new. */
export function supplierByCui(state: StandinState, company: number, cui: string, name: string, extra: Partial<SupplierRecord> = {}): SupplierRecord {
  const key = normaliseCui(cui);
  const db = store(state);
  const found = db.suppliers.find((s) => s.company_id === company && key !== "" && normaliseCui(s.cui) === key);
  if (found) return found;
  const record = supplier(db.nextId++, company, { ...extra, name: name || cui, cui });
  db.suppliers.push(record);
  return record;
}

function publicSupplier({ company_id: _c, ...s }: SupplierRecord) {
  return s;
}

function matches(s: SupplierRecord, q: string): boolean {
  return !q || [s.name, s.legal_name, s.cui, s.email].some((v) => v.toLowerCase().includes(q));
}

function readSupplier(req: StandinRequest, current?: SupplierRecord): Partial<SupplierRecord> {
  const body = bodyOf(req);
  const out: Partial<SupplierRecord> = {};
  for (const key of TEXT_FIELDS) if (body[key] !== undefined) out[key] = text(body[key]).trim();
  if (body.is_active !== undefined) out.is_active = body.is_active !== false;
  const name = out.name ?? current?.name ?? "";
  const cui = out.cui ?? current?.cui ?? "";
  if (!name.trim() || !cui.trim()) throw new HttpError(400, "Numele și CUI-ul sunt obligatorii.", "validation_error");
  if (out.iban) out.iban = out.iban.replace(/\s+/g, "").toUpperCase();
  return out;
}

function ownSupplier(req: StandinRequest): SupplierRecord {
  const found = findSupplier(req.state, companyId(req), Number(req.params.id));
  if (!found) throw new HttpError(404, "Furnizorul nu a fost găsit.", "not_found");
  return found;
}

function orderAnswer(state: StandinState, o: OrderRecord) {
  const total = o.items.reduce((s, i) => s + i.quantity * i.unit_price * (1 + i.vat_rate / 100), 0);
  return {
    id: o.id,
    number: o.number,
    supplier_id: o.supplier_id,
    supplier_name: findSupplier(state, o.company_id, o.supplier_id)?.name ?? "",
    order_date: o.order_date,
    status: o.status,
    total: total.toFixed(2),
    currency: o.currency,
    items: o.items,
  };
}

function ownOrder(req: StandinRequest): OrderRecord {
  const company = companyId(req);
  const found = store(req.state).orders.find((o) => o.company_id === company && o.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
  return found;
}

const ORDER_STATUSES = ["draft", "sent", "confirmed", "received", "cancelled"];

export function registerSupplierRoutes(router: Router): void {
  router
    .get("/furnizori", (req) => {
      const company = companyId(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      return json(store(req.state).suppliers.filter((s) => s.company_id === company && s.is_active && matches(s, q)).map(publicSupplier));
    })
    .get("/furnizori/full", (req) => {
      const company = companyId(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const active = req.query.get("is_active");
      const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
      const offset = Number(req.query.get("offset") ?? 0) || 0;
      const rows = store(req.state).suppliers.filter(
        (s) => s.company_id === company && (active === null || String(s.is_active) === active) && matches(s, q),
      );
      return json({ items: rows.slice(offset, offset + limit).map(publicSupplier), count: rows.length });
    })
    .get("/furnizori/:id", (req) => json(publicSupplier(ownSupplier(req))))
    .post("/furnizori", (req) => {
      const company = companyId(req);
      const db = store(req.state);
      const fields = readSupplier(req);
      const record = supplier(db.nextId++, company, { ...fields, name: fields.name!, cui: fields.cui! });
      db.suppliers.push(record);
      return json(publicSupplier(record), 201);
    })
    .patch("/furnizori/:id", (req) => {
      const record = ownSupplier(req);
      Object.assign(record, readSupplier(req, record));
      return json(publicSupplier(record));
    })
    .delete("/furnizori/:id", (req) => {
      ownSupplier(req).is_active = false;
      return json({ message: "Furnizor dezactivat." });
    })
    .get("/comenzi-furnizori", (req) => {
      const company = companyId(req);
      const status = req.query.get("status");
      return json(
        store(req.state)
          .orders.filter((o) => o.company_id === company && (!status || o.status === status))
          .reverse()
          .map((o) => orderAnswer(req.state, o)),
      );
    })
    .post("/comenzi-furnizori", (req) => {
      const company = companyId(req);
      const db = store(req.state);
      const body = bodyOf(req);
      const number = text(body.number).trim();
      const found = findSupplier(req.state, company, Number(body.supplier_id));
      if (!number || !found) throw new HttpError(400, "Numărul comenzii și furnizorul sunt obligatorii.", "validation_error");
      const items = (Array.isArray(body.items) ? body.items : []).map((raw) => {
        const i = raw as Record<string, unknown>;
        return { name: text(i.name), quantity: Number(i.quantity) || 0, unit_price: Number(i.unit_price) || 0, vat_rate: Number(i.vat_rate) || 0 };
      });
      const record: OrderRecord = { id: db.nextOrderId++, company_id: company, number, supplier_id: found.id, order_date: new Date().toISOString().slice(0, 10), status: "draft", currency: "RON", items };
      db.orders.push(record);
      return json(orderAnswer(req.state, record), 201);
    })
    .post("/comenzi-furnizori/:id/status", (req) => {
      const order = ownOrder(req);
      const status = req.query.get("status") ?? "";
      if (!ORDER_STATUSES.includes(status)) throw new HttpError(400, "Status necunoscut.", "validation_error");
      order.status = status;
      return json(orderAnswer(req.state, order));
    })
    .post("/comenzi-furnizori/:id/receptioneaza", (req): Reply => {
      const order = ownOrder(req);
      if (order.status === "received" || order.status === "cancelled") throw new HttpError(409, "Comanda a fost deja recepționată sau este anulată.", "invalid_state");
      const s = findSupplier(req.state, order.company_id, order.supplier_id)!;
      const invoice = createSupplierInvoice(req.state, order.company_id, {
        invoice_number: order.number,
        supplier: s,
        currency: order.currency,
        lines: order.items.map((i) => ({ description: i.name, quantity: i.quantity, unit: "buc", unit_price: i.unit_price, vat_rate: i.vat_rate })),
      });
      order.status = "received";
      return json({ supplier_invoice_id: invoice.id, invoice_number: invoice.invoice_number });
    });
}
