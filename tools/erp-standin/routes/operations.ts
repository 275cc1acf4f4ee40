import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Line = { name: string; quantity: number; unit_price: number; vat_rate: number };

type OpsDb = {
  modules: Map<string, { enabled: boolean; features: unknown }>;
  registers: { id: number; company_id: number; name: string }[];
  sessions: { id: number; company_id: number; register_id: number; status: "open" | "closed"; opening_cash: number; opened_at: string; z_number: number | null }[];
  receipts: { id: number; company_id: number; session_id: number; receipt_number: number; payment_method: string; lines: Line[]; total: number }[];
  tables: { id: number; company_id: number; name: string; seats: number }[];
  orders: { id: number; company_id: number; table_id: number; status: "open" | "closed"; lines: Line[] }[];
  jobs: { id: number; company_id: number; number: string; vehicle_plate: string; customer_name: string; labor_rate_per_hour: number; status: string; lines: { kind: string; description: string; quantity: number; unit_price: number; unit_cost: number }[] }[];
  nextId: number;
};

const MODULES = ["pos", "restaurant", "service-auto"];

const store = defineSlice<OpsDb>("operations", () => ({ modules: new Map(), registers: [], sessions: [], receipts: [], tables: [], orders: [], jobs: [], nextId: 1 }));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

const cents = (n: number) => Math.round((n + Number.EPSILON) * 100) / 100;

function enabled(req: StandinRequest, module: string): number {
  const company = companyId(req);
  if (!store(req.state).modules.get(`${company}:${module}`)?.enabled) throw new HttpError(403, "Modulul nu este activat pentru această firmă.", "module_disabled");
  return company;
}

function readLines(value: unknown): Line[] {
  const lines = (Array.isArray(value) ? value : []).map((raw) => {
    const l = raw as Record<string, unknown>;
    return { name: text(l.name).trim(), quantity: Number(l.quantity), unit_price: Number(l.unit_price), vat_rate: Number(l.vat_rate ?? 19) };
  });
  if (lines.length === 0 || lines.some((l) => !l.name || !(l.quantity > 0) || !Number.isFinite(l.unit_price))) throw new HttpError(400, "Liniile bonului sunt incomplete.", "validation_error");
  return lines;
}

/** Each line rounded to cents first, as a fiscal receipt prints them. */
const linesTotal = (lines: Line[]) => cents(lines.reduce((s, l) => s + cents(l.quantity * l.unit_price), 0));

function jobAnswer(j: OpsDb["jobs"][number]) {
  const labor = j.lines.filter((l) => l.kind === "labor").reduce((s, l) => s + l.quantity * l.unit_price, 0);
  const parts = j.lines.filter((l) => l.kind !== "labor").reduce((s, l) => s + l.quantity * l.unit_price, 0);
  const cost = j.lines.filter((l) => l.kind !== "labor").reduce((s, l) => s + l.quantity * l.unit_cost, 0);
  return { id: j.id, number: j.number, vehicle_plate: j.vehicle_plate, customer_name: j.customer_name, status: j.status, labor_total: cents(labor).toFixed(2), parts_total: cents(parts).toFixed(2), total: cents(labor + parts).toFixed(2), profit: cents(labor + parts - cost).toFixed(2) };
}

export function registerOperationsRoutes(router: Router): void {
  for (const module of MODULES) {
    router
      .get(`/${module}/modul`, (req) => json({ enabled: store(req.state).modules.get(`${companyId(req)}:${module}`)?.enabled ?? false }))
      .post(`/${module}/modul`, (req) => {
        const body = bodyOf(req);
        store(req.state).modules.set(`${companyId(req)}:${module}`, { enabled: body.enabled === true, features: body.features ?? null });
        return json({ enabled: body.enabled === true });
      });
  }
  router
    .get("/pos/case", (req) => {
      const company = enabled(req, "pos");
      return json(store(req.state).registers.filter((r) => r.company_id === company).map(({ company_id: _c, ...r }) => r));
    })
    .post("/pos/case", (req) => {
      const company = enabled(req, "pos");
      const name = text(bodyOf(req).name).trim();
      if (!name) throw new HttpError(400, "Numele casei este obligatoriu.", "validation_error");
      const db = store(req.state);
      const record = { id: db.nextId++, company_id: company, name };
      db.registers.push(record);
      return json({ id: record.id, name }, 201);
    })
    .get("/pos/sesiuni", (req) => {
      const company = enabled(req, "pos");
      const status = req.query.get("status");
      return json(store(req.state).sessions.filter((s) => s.company_id === company && (!status || s.status === status)).map(({ company_id: _c, ...s }) => s));
    })
    .post("/pos/sesiuni/deschide", (req) => {
      const company = enabled(req, "pos");
      const db = store(req.state);
      const body = bodyOf(req);
      const register = db.registers.find((r) => r.company_id === company && r.id === Number(body.register_id));
      if (!register) throw new HttpError(404, "Casa nu a fost găsită.", "not_found");
      if (db.sessions.some((s) => s.register_id === register.id && s.status === "open")) throw new HttpError(409, "Casa are deja o sesiune deschisă.", "invalid_state");
      const session = { id: db.nextId++, company_id: company, register_id: register.id, status: "open" as const, opening_cash: Number(body.opening_cash) || 0, opened_at: new Date().toISOString(), z_number: null };
      db.sessions.push(session);
      return json({ id: session.id, status: session.status, register_id: register.id }, 201);
    })
    .post("/pos/sesiuni/:id/inchide", (req) => {
      const company = enabled(req, "pos");
      const db = store(req.state);
      const session = db.sessions.find((s) => s.company_id === company && s.id === Number(req.params.id));
      if (!session || session.status !== "open") throw new HttpError(409, "Sesiunea nu este deschisă.", "invalid_state");
      session.status = "closed";
      session.z_number = db.sessions.filter((s) => s.company_id === company && s.z_number !== null).length + 1;
      const total = cents(db.receipts.filter((r) => r.session_id === session.id).reduce((s, r) => s + r.total, 0));
      return json({ z_number: session.z_number, total_sales: total.toFixed(2) });
    })
    .get("/pos/sesiuni/:id/raport-z", (req) => {
      const company = enabled(req, "pos");
      const db = store(req.state);
      const session = db.sessions.find((s) => s.company_id === company && s.id === Number(req.params.id));
      if (!session) throw new HttpError(404, "Sesiunea nu a fost găsită.", "not_found");
      const receipts = db.receipts.filter((r) => r.session_id === session.id);
      const by = (m: string) => cents(receipts.filter((r) => r.payment_method === m).reduce((s, r) => s + r.total, 0)).toFixed(2);
      return json({ z_number: session.z_number, receipts: receipts.length, cash: by("cash"), card: by("card"), total_sales: cents(receipts.reduce((s, r) => s + r.total, 0)).toFixed(2) });
    })
    .post("/pos/bonuri", (req): Reply => {
      const company = enabled(req, "pos");
      const db = store(req.state);
      const body = bodyOf(req);
      const session = db.sessions.find((s) => s.company_id === company && s.id === Number(body.session_id) && s.status === "open");
      if (!session) throw new HttpError(409, "Nicio sesiune deschisă.", "invalid_state");
      const method = text(body.payment_method);
      if (method !== "cash" && method !== "card") throw new HttpError(400, "Metodă de plată necunoscută.", "validation_error");
      const lines = readLines(body.lines);
      const receipt = { id: db.nextId++, company_id: company, session_id: session.id, receipt_number: db.receipts.filter((r) => r.company_id === company).length + 1, payment_method: method, lines, total: linesTotal(lines) };
      db.receipts.push(receipt);
      return json({ receipt_number: receipt.receipt_number, total: receipt.total.toFixed(2) }, 201);
    })
    .get("/restaurant/mese", (req) => {
      const company = enabled(req, "restaurant");
      const db = store(req.state);
      return json(
        db.tables
          .filter((t) => t.company_id === company)
          .map((t) => ({ id: t.id, name: t.name, seats: t.seats, open_order_id: db.orders.find((o) => o.table_id === t.id && o.status === "open")?.id ?? null })),
      );
    })
    .post("/restaurant/mese", (req) => {
      const company = enabled(req, "restaurant");
      const body = bodyOf(req);
      const name = text(body.name).trim();
      if (!name) throw new HttpError(400, "Numele mesei este obligatoriu.", "validation_error");
      const db = store(req.state);
      if (db.tables.some((t) => t.company_id === company && t.name.toLowerCase() === name.toLowerCase())) throw new HttpError(409, `Masa ${name} există deja.`, "duplicate");
      const table = { id: db.nextId++, company_id: company, name, seats: Number(body.seats) || 4 };
      db.tables.push(table);
      return json({ ...table, open_order_id: null }, 201);
    })
    .post("/restaurant/mese/:id/comanda", (req) => {
      const company = enabled(req, "restaurant");
      const db = store(req.state);
      const table = db.tables.find((t) => t.company_id === company && t.id === Number(req.params.id));
      if (!table) throw new HttpError(404, "Masa nu a fost găsită.", "not_found");
      // An occupied table answers the order already open on it.
      const open = db.orders.find((o) => o.table_id === table.id && o.status === "open");
      if (open) return json({ id: open.id, table_id: table.id, status: open.status });
      const order = { id: db.nextId++, company_id: company, table_id: table.id, status: "open" as const, lines: [] };
      db.orders.push(order);
      return json({ id: order.id, table_id: table.id, status: order.status }, 201);
    })
    .get("/restaurant/comenzi/:id", (req) => {
      const company = enabled(req, "restaurant");
      const order = store(req.state).orders.find((o) => o.company_id === company && o.id === Number(req.params.id));
      if (!order) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
      return json({ id: order.id, table_id: order.table_id, status: order.status, lines: order.lines, total: linesTotal(order.lines.length ? order.lines : []).toFixed(2) });
    })
    .post("/restaurant/comenzi/:id/linii", (req) => {
      const company = enabled(req, "restaurant");
      const order = store(req.state).orders.find((o) => o.company_id === company && o.id === Number(req.params.id) && o.status === "open");
      if (!order) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
      order.lines.push(...readLines([bodyOf(req)]));
      return json({ id: order.id, lines: order.lines });
    })
    .post("/restaurant/comenzi/:id/inchide", (req) => {
      const company = enabled(req, "restaurant");
      const order = store(req.state).orders.find((o) => o.company_id === company && o.id === Number(req.params.id) && o.status === "open");
      if (!order) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
      order.status = "closed";
      return json({ id: order.id, status: order.status });
    })
    .get("/service-auto/comenzi", (req) => {
      const company = enabled(req, "service-auto");
      const status = req.query.get("status");
      return json(store(req.state).jobs.filter((j) => j.company_id === company && (!status || j.status === status)).map(jobAnswer));
    })
    .post("/service-auto/comenzi", (req) => {
      const company = enabled(req, "service-auto");
      const body = bodyOf(req);
      const number = text(body.number).trim();
      if (!number) throw new HttpError(400, "Numărul comenzii este obligatoriu.", "validation_error");
      const db = store(req.state);
      if (db.jobs.some((j) => j.company_id === company && j.number === number)) throw new HttpError(409, `Comanda ${number} există deja.`, "duplicate");
      const job = { id: db.nextId++, company_id: company, number, vehicle_plate: text(body.vehicle_plate).trim().toUpperCase(), customer_name: text(body.customer_name).trim(), labor_rate_per_hour: Number(body.labor_rate_per_hour) || 0, status: "open", lines: [] };
      db.jobs.push(job);
      return json(jobAnswer(job), 201);
    })
    .post("/service-auto/comenzi/:id/linii", (req) => {
      const company = enabled(req, "service-auto");
      const job = store(req.state).jobs.find((j) => j.company_id === company && j.id === Number(req.params.id));
      if (!job) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
      const b = bodyOf(req);
      const kind = b.kind === "labor" ? "labor" : "part";
      const quantity = Number(b.quantity) || 0;
      job.lines.push({ kind, description: text(b.description), quantity, unit_price: kind === "labor" ? Number(b.unit_price ?? job.labor_rate_per_hour) || 0 : Number(b.unit_price) || 0, unit_cost: Number(b.unit_cost) || 0 });
      return json(jobAnswer(job));
    })
    .post("/service-auto/comenzi/:id/status", (req) => {
      const company = enabled(req, "service-auto");
      const job = store(req.state).jobs.find((j) => j.company_id === company && j.id === Number(req.params.id));
      if (!job) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
      job.status = req.query.get("status") || job.status;
      return json(jobAnswer(job));
    });
}
