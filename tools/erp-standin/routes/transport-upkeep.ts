import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findProduct } from "./products";
import { bookMovement, computeBalances, findWarehouse } from "./stock";
import { dayOffset, todayIso } from "./transport-compliance";
import { findVehicle, plateOf, vehicleInfo } from "./transport-fleet";
import { companyOf, money } from "./transport-trips";

type PlanRecord = {
  id: number;
  company_id: number;
  vehicle_id: number;
  name: string;
  maintenance_type: string;
  interval_km: number | null;
  interval_days: number | null;
  next_due_km: number | null;
  next_due_at: string | null;
  is_active: boolean;
};

type PartUse = { id: number; description: string; quantity: number; from_stock: boolean };

export type MaintenanceRecordRow = {
  id: number;
  company_id: number;
  vehicle_id: number;
  maintenance_type: string;
  performed_at: string;
  odometer_km: number | null;
  labor_cost: string;
  parts_cost: string;
  total_cost: string;
  currency: string;
  parts: PartUse[];
  parts_description: string;
  supplier_name: string;
};

const TYPES = ["service", "oil", "tires", "brakes", "itp_prep", "tacho", "repair", "other"];
const SOON_KM = 2000;
const SOON_DAYS = 14;

const plan = (id: number, vehicle_id: number, name: string, maintenance_type: string, fields: Partial<PlanRecord>): PlanRecord => ({
  id,
  company_id: 1,
  vehicle_id,
  name,
  maintenance_type,
  interval_km: null,
  interval_days: null,
  next_due_km: null,
  next_due_at: null,
  is_active: true,
  ...fields,
});

// Overdue by kilometres, due soon by days, and one well ahead.
const store = defineSlice("transport-upkeep", () => ({
  plans: [
    plan(1, 1, "Revizie 30k", "service", { interval_km: 30000, interval_days: 365, next_due_km: 412_000, next_due_at: dayOffset(40) }),
    plan(2, 2, "Calibrare tahograf", "tacho", { interval_days: 730, next_due_at: dayOffset(9) }),
    plan(3, 3, "Schimb ulei", "oil", { interval_km: 40000, next_due_km: 530_000 }),
  ],
  records: [
    {
      id: 1,
      company_id: 1,
      vehicle_id: 1,
      maintenance_type: "brakes",
      performed_at: dayOffset(-90),
      odometer_km: 398_200,
      labor_cost: "350.00",
      parts_cost: "820.00",
      total_cost: "1170.00",
      currency: "RON",
      parts: [],
      parts_description: "Set plăcuțe față",
      supplier_name: "Service Auto Nord",
    },
  ] as MaintenanceRecordRow[],
  nextId: { plan: 100, record: 100, part: 1 },
}));

export function maintenanceOfVehicle(req: StandinRequest, vehicleId: number): MaintenanceRecordRow[] {
  const company = companyOf(req);
  return store(req.state).records.filter((r) => r.company_id === company && r.vehicle_id === vehicleId);
}

const DAY_MS = 86_400_000;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function planRow(req: StandinRequest, p: PlanRecord) {
  const odometer = vehicleInfo(req.state, p.vehicle_id).odometer_km || null;
  const km_remaining = p.next_due_km !== null && odometer !== null ? p.next_due_km - odometer : null;
  const days_remaining = p.next_due_at ? Math.round((Date.parse(p.next_due_at) - Date.parse(todayIso())) / DAY_MS) : null;
  const overdue = (km_remaining !== null && km_remaining < 0) || (days_remaining !== null && days_remaining < 0);
  const soon = (km_remaining !== null && km_remaining <= SOON_KM) || (days_remaining !== null && days_remaining <= SOON_DAYS);
  return {
    id: p.id,
    vehicle_id: p.vehicle_id,
    vehicle_plate: plateOf(req, p.vehicle_id),
    name: p.name,
    maintenance_type: p.maintenance_type,
    interval_km: p.interval_km,
    interval_days: p.interval_days,
    next_due_km: p.next_due_km,
    next_due_at: p.next_due_at,
    km_remaining,
    days_remaining,
    current_odometer_km: odometer,
    status: overdue ? "overdue" : soon ? "due_soon" : "ok",
  };
}

function findPlan(req: StandinRequest): PlanRecord {
  const company = companyOf(req);
  const found = store(req.state).plans.find((p) => p.company_id === company && p.id === Number(req.params.id) && p.is_active);
  if (!found) throw new HttpError(404, "Planul nu a fost găsit.", "not_found");
  return found;
}

const amount = (value: unknown, label: string): number => {
  if (value === undefined || value === null) return 0;
  if (typeof value !== "number" || !Number.isFinite(value) || value < 0) throw bad(`${label} invalid.`);
  return value;
};

const positiveInt = (value: unknown, label: string): number | null => {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "number" || !Number.isInteger(value) || value <= 0) throw bad(`${label} invalid.`);
  return value;
};

/** Checks every line first, then issues the stock lines from the service warehouse. */
function consumeParts(req: StandinRequest, raw: unknown, reference: string): { parts: PartUse[]; total: number } {
  if (raw === undefined || raw === null) return { parts: [], total: 0 };
  if (!Array.isArray(raw)) throw bad("Liniile de piese sunt invalide.");
  const company = companyOf(req);
  const balances = computeBalances(req.state, company);
  const checked = raw.map((line: Record<string, unknown>) => {
    const quantity = amount(line?.quantity, "Cantitate");
    if (quantity <= 0) throw bad("Cantitatea trebuie să fie pozitivă.");
    const unitCost = amount(line?.unit_cost, "Cost unitar");
    if (line?.product_id === null || line?.product_id === undefined) return { line, quantity, unitCost, stock: null };
    const product = findProduct(req.state, company, Number(line.product_id));
    const warehouse = findWarehouse(req.state, company, Number(line.warehouse_id));
    if (!product || !warehouse || warehouse.kind !== "service") throw bad("Piesa sau gestiunea de service nu există.");
    return { line, quantity, unitCost, stock: { product, warehouse } };
  });
  // Several lines may draw on one part: check the sum against the stock.
  const wanted = new Map<string, number>();
  for (const c of checked) if (c.stock) wanted.set(`${c.stock.warehouse.id}:${c.stock.product.id}`, (wanted.get(`${c.stock.warehouse.id}:${c.stock.product.id}`) ?? 0) + c.quantity);
  for (const [key, qty] of wanted) {
    const held = balances.find((b) => `${b.warehouse_id}:${b.product_id}` === key)?.quantity ?? 0;
    if (qty > held) throw new HttpError(409, `Stoc insuficient (disponibil ${held}).`, "insufficient_stock");
  }
  const db = store(req.state);
  const parts: PartUse[] = [];
  let total = 0;
  for (const c of checked) {
    total += c.quantity * c.unitCost;
    const description = c.stock ? c.stock.product.name : text(c.line.description);
    parts.push({ id: db.nextId.part++, description, quantity: c.quantity, from_stock: Boolean(c.stock) });
    if (c.stock)
      bookMovement(req.state, { company_id: company, warehouse_id: c.stock.warehouse.id, product_id: c.stock.product.id, movement_type: "consumption_out", quantity: -c.quantity, unit_price: c.unitCost, reference });
  }
  return { parts, total };
}

function record(req: StandinRequest, vehicleId: number, body: Record<string, unknown>, fields: { maintenance_type: string; performed_at: string; odometer_km: number | null }, partsCost: number | null): MaintenanceRecordRow {
  const labor = amount(body.labor_cost, "Manopera");
  const db = store(req.state);
  const id = db.nextId.record++;
  const used = consumeParts(req, body.parts, `Mentenanță #${id}`);
  const parts = used.parts.length ? used.total : (partsCost ?? 0);
  const row: MaintenanceRecordRow = {
    id,
    company_id: companyOf(req),
    vehicle_id: vehicleId,
    ...fields,
    labor_cost: money(labor),
    parts_cost: money(parts),
    total_cost: money(labor + parts),
    currency: "RON",
    parts: used.parts,
    parts_description: used.parts.length ? "" : text(body.parts_description),
    supplier_name: text(body.supplier_name),
  };
  db.records.push(row);
  return row;
}

function complete(req: StandinRequest) {
  const p = findPlan(req);
  const body = bodyOf(req);
  const odometer = body.odometer_km === null || body.odometer_km === undefined ? null : amount(body.odometer_km, "Odometru");
  const partsCost = amount(body.parts_cost, "Costul pieselor");
  const row = record(req, p.vehicle_id, body, { maintenance_type: p.maintenance_type, performed_at: todayIso(), odometer_km: odometer }, partsCost);
  const info = vehicleInfo(req.state, p.vehicle_id);
  if (odometer !== null && odometer > info.odometer_km) info.odometer_km = odometer;
  // The next due point counts from this intervention.
  if (p.interval_km) p.next_due_km = (odometer ?? info.odometer_km) + p.interval_km;
  if (p.interval_days) p.next_due_at = dayOffset(p.interval_days);
  return json(row, 201);
}

function addRecord(req: StandinRequest) {
  const body = bodyOf(req);
  const v = findVehicle(req, body.vehicle_id);
  const type = text(body.maintenance_type) || "service";
  if (!TYPES.includes(type)) throw bad("Tip de mentenanță necunoscut.");
  const date = body.performed_at === undefined ? todayIso() : text(body.performed_at);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) throw bad("Dată invalidă.");
  return json(record(req, v.id, body, { maintenance_type: type, performed_at: date, odometer_km: null }, null), 201);
}

function historyRow(req: StandinRequest, r: MaintenanceRecordRow) {
  const { company_id: _c, ...rest } = r;
  return { ...rest, vehicle_plate: plateOf(req, r.vehicle_id) };
}

function spareParts(req: StandinRequest) {
  const company = companyOf(req);
  const warehouseId = Number(req.query.get("warehouse_id") ?? 0) || null;
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const rows = computeBalances(req.state, company)
    .filter((b) => b.quantity > 0 && (!warehouseId || b.warehouse_id === warehouseId))
    .filter((b) => findWarehouse(req.state, company, b.warehouse_id)?.kind === "service")
    .map((b) => ({ b, p: findProduct(req.state, company, b.product_id) }))
    .filter(({ p }) => p && p.kind === "spare_part" && (!q || p.name.toLowerCase().includes(q) || p.code.toLowerCase().includes(q)))
    .map(({ b, p }) => ({ id: p!.id, name: p!.name, available: b.quantity, unit: p!.unit, unit_cost: Math.round(b.avg_purchase_price * 100) / 100 }));
  return json(rows);
}

export function registerTransportUpkeepRoutes(router: Router): void {
  router
    .get("/transport/mentenanta/planuri", (req) => {
      const company = companyOf(req);
      const activeOnly = req.query.get("active_only") !== "false";
      return json(store(req.state).plans.filter((p) => p.company_id === company && (!activeOnly || p.is_active)).map((p) => planRow(req, p)));
    })
    .get("/transport/mentenanta/scadente", (req) => {
      const company = companyOf(req);
      return json(store(req.state).plans.filter((p) => p.company_id === company && p.is_active).map((p) => planRow(req, p)).filter((p) => p.status !== "ok"));
    })
    .post("/transport/mentenanta/planuri", (req) => {
      const body = bodyOf(req);
      const v = findVehicle(req, body.vehicle_id);
      const name = text(body.name).trim();
      if (!name) throw bad("Denumirea este obligatorie.");
      const type = text(body.maintenance_type) || "service";
      if (!TYPES.includes(type)) throw bad("Tip de mentenanță necunoscut.");
      const km = positiveInt(body.interval_km, "Interval km");
      const days = positiveInt(body.interval_days, "Interval zile");
      if (!km && !days) throw bad("Indică un interval în km sau în zile.");
      const db = store(req.state);
      const odometer = vehicleInfo(req.state, v.id).odometer_km;
      const p = plan(db.nextId.plan++, v.id, name, type, { company_id: v.company_id, interval_km: km, interval_days: days, next_due_km: km ? odometer + km : null, next_due_at: days ? dayOffset(days) : null });
      db.plans.push(p);
      return json(planRow(req, p), 201);
    })
    .patch("/transport/mentenanta/planuri/:id", (req) => {
      const p = findPlan(req);
      const body = bodyOf(req);
      if ("name" in body && text(body.name).trim()) p.name = text(body.name).trim();
      if ("interval_km" in body) p.interval_km = positiveInt(body.interval_km, "Interval km");
      if ("interval_days" in body) p.interval_days = positiveInt(body.interval_days, "Interval zile");
      return json(planRow(req, p));
    })
    .delete("/transport/mentenanta/planuri/:id", (req) => {
      findPlan(req).is_active = false;
      return noContent();
    })
    .post("/transport/mentenanta/planuri/:id/efectuat", complete)
    .get("/transport/mentenanta/istoric", (req) => {
      const company = companyOf(req);
      const vehicleId = Number(req.query.get("vehicle_id") ?? 0) || null;
      return json(
        store(req.state)
          .records.filter((r) => r.company_id === company && (!vehicleId || r.vehicle_id === vehicleId))
          .sort((a, b) => b.performed_at.localeCompare(a.performed_at) || b.id - a.id)
          .map((r) => historyRow(req, r)),
      );
    })
    .post("/transport/mentenanta/istoric", addRecord)
    .get("/transport/mentenanta/piese", spareParts);
}
