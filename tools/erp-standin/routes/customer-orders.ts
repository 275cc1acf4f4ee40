import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { buildInvoice, invoiceStore, numberInSeries } from "./invoices";
import { formatSeriesNumber, seriesOfCompany } from "./series";
import { companyMembers } from "./team";

type OrderItem = { name: string; quantity: number; unit_price: number; vat_rate: number };
type OrderRecord = {
  id: number;
  company_id: number;
  number: string;
  client_id: number;
  client_name: string;
  order_date: string;
  status: string;
  currency: string;
  invoice_id: number | null;
  items: OrderItem[];
};

const STATUSES = ["draft", "confirmed", "delivered", "invoiced", "cancelled"];

const order = (id: number, fields: Partial<OrderRecord> & Pick<OrderRecord, "number" | "items">): OrderRecord => ({
  id,
  company_id: 1,
  client_id: 1,
  client_name: "Alfa Distribution SRL",
  order_date: "2026-12-08",
  status: "draft",
  currency: "RON",
  invoice_id: null,
  ...fields,
});

const store = defineSlice("customer-orders", () => ({
  nextId: 10,
  rows: [
    order(1, { number: "CMD-101", items: [{ name: "Ciment Portland 40kg", quantity: 50, unit_price: 29.9, vat_rate: 19 }] }),
    order(2, { number: "CMD-102", client_id: 2, client_name: "Beta Servicii SRL", status: "confirmed", order_date: "2026-12-10", items: [{ name: "Bloc BCA 60x25x20", quantity: 200, unit_price: 11.5, vat_rate: 19 }] }),
    order(3, { number: "CMD-099", status: "cancelled", order_date: "2026-11-28", items: [{ name: "Transport marfă", quantity: 10, unit_price: 4.2, vat_rate: 19 }] }),
  ],
}));

function ofCompany(req: StandinRequest): OrderRecord[] {
  const company = requireCompany(requireAuth(req)).id;
  return store(req.state).rows.filter((o) => o.company_id === company);
}

function find(req: StandinRequest): OrderRecord {
  const found = ofCompany(req).find((o) => o.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
  return found;
}

const totalOf = (items: OrderItem[]) => (items.reduce((s, i) => s + Math.round(i.quantity * i.unit_price * (100 + i.vat_rate)), 0) / 100).toFixed(2);
const visible = ({ company_id: _c, ...rest }: OrderRecord) => ({ ...rest, total: totalOf(rest.items) });
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const b = bodyOf(req);
  const number = text(b.number).trim();
  if (!number) throw bad("Numărul comenzii este obligatoriu.");
  const client = findClient(req, Number(b.client_id));
  if (!Array.isArray(b.items) || b.items.length === 0) throw bad("Adaugă cel puțin o linie.");
  const items = b.items.map((raw) => {
    const r = (raw ?? {}) as Record<string, unknown>;
    const name = text(r.name).trim();
    const quantity = Number(r.quantity);
    const unit_price = Number(r.unit_price);
    if (!name) throw bad("Fiecare linie are nevoie de denumire.");
    if (!Number.isFinite(quantity) || quantity <= 0 || !Number.isFinite(unit_price) || unit_price < 0) throw bad("Cantitate sau preț invalid.");
    return { name, quantity, unit_price, vat_rate: Number(r.vat_rate ?? 19) || 0 };
  });
  if (ofCompany(req).some((o) => o.number === number)) throw new HttpError(409, `Numărul ${number} este deja folosit.`, "number_taken");
  const db = store(req.state);
  const record = order(db.nextId++, { company_id: company, number, client_id: client.id, client_name: client.name, order_date: new Date().toISOString().slice(0, 10), items });
  db.rows.push(record);
  return json(visible(record), 201);
}

function setStatus(req: StandinRequest): Reply {
  const record = find(req);
  const status = req.query.get("status") ?? "";
  if (!STATUSES.includes(status)) throw bad("Status necunoscut.");
  if (record.status === "cancelled") throw new HttpError(409, "Comanda este anulată.", "conflict");
  if (status === "confirmed" && record.status !== "draft") throw new HttpError(409, "Doar comenzile ciornă se confirmă.", "conflict");
  record.status = status;
  return json(visible(record));
}

function toInvoice(req: StandinRequest): Reply {
  const record = find(req);
  if (record.invoice_id || record.status === "cancelled") throw new HttpError(409, "Comanda nu mai poate fi facturată.", "conflict");
  const series = seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active && s.is_default) ?? seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active);
  if (!series) throw new HttpError(400, "Nu există o serie activă de facturi.", "no_series");
  const db = invoiceStore(req.state);
  const number = numberInSeries(db.rows, series, undefined);
  const client = findClient(req, record.client_id);
  const invoice = buildInvoice(db.nextId++, {
    company_id: record.company_id,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    client_id: client.id,
    client_name: client.name,
    client_cui: client.cui,
    issue_date: new Date().toISOString().slice(0, 10),
    due_date: null,
    currency: record.currency,
    notes: `Din comanda ${record.number}`,
    public_token: randomBytes(12).toString("hex"),
    items: record.items.map((i) => ({ ...i, description: "", unit: "buc", discount_percent: 0 })),
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(invoice);
  record.invoice_id = invoice.id;
  record.status = "invoiced";
  return json({ invoice_id: invoice.id, invoice_number: invoice.document_number });
}

/** Sales per agent from the invoices of the month that carry an agent; the commission is net × percent. */
function agentReport(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const year = Number(req.query.get("year"));
  const month = Number(req.query.get("month"));
  const pct = Number(req.query.get("commission_pct") ?? 0);
  if (!Number.isInteger(year) || !Number.isInteger(month) || month < 1 || month > 12) throw bad("Perioadă invalidă.");
  if (!Number.isFinite(pct) || pct < 0 || pct > 100) throw bad("Procent invalid.");
  const prefix = `${year}-${String(month).padStart(2, "0")}`;
  const members = companyMembers(req);
  const rows = new Map<number, { total: number; net: number }>();
  for (const inv of invoiceStore(req.state).rows) {
    if (inv.company_id !== company || inv.document_type !== "invoice" || inv.status === "cancelled" || !inv.sales_agent_id || !inv.issue_date.startsWith(prefix)) continue;
    const row = rows.get(inv.sales_agent_id) ?? { total: 0, net: 0 };
    row.total += Number(inv.total);
    row.net += Number(inv.subtotal) - Number(inv.discount_amount);
    rows.set(inv.sales_agent_id, row);
  }
  return json({
    rows: [...rows].map(([agent_id, r]) => ({
      agent_id,
      agent: members.find((m) => m.user_id === agent_id)?.full_name ?? `Agent ${agent_id}`,
      total: r.total.toFixed(2),
      net: r.net.toFixed(2),
      commission: ((Math.round(r.net * 100) * pct) / 10000).toFixed(2),
    })),
  });
}

function setAgent(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const inv = invoiceStore(req.state).rows.find((i) => i.id === Number(req.params.id) && i.company_id === company);
  if (!inv) throw new HttpError(404, "Factura nu a fost găsită.", "not_found");
  const agent = req.query.get("agent_id");
  if (agent !== null && !companyMembers(req).some((m) => m.user_id === Number(agent))) throw new HttpError(404, "Agentul nu a fost găsit.", "not_found");
  inv.sales_agent_id = agent === null ? null : Number(agent);
  return json({ invoice_id: inv.id, sales_agent_id: inv.sales_agent_id });
}

export function registerCustomerOrderRoutes(router: Router): void {
  router
    .get("/comenzi-clienti", (req) => {
      const status = req.query.get("status");
      return json(ofCompany(req).filter((o) => !status || o.status === status).sort((a, b) => b.id - a.id).map(visible));
    })
    .post("/comenzi-clienti", create)
    .get("/comenzi-clienti/rezervari", (req) =>
      json(ofCompany(req).filter((o) => o.status === "confirmed").flatMap((o) => o.items.map((i) => ({ order_id: o.id, order_number: o.number, product: i.name, quantity: i.quantity })))),
    )
    .post("/comenzi-clienti/:id/status", setStatus)
    .post("/comenzi-clienti/:id/factureaza", toInvoice)
    .get("/agenti-vanzari/raport", agentReport)
    .post("/agenti-vanzari/factura/:id/agent", setAgent);
}
