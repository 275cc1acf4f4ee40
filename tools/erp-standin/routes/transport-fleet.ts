import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { COMPLIANCE_LABELS, complianceRow, todayIso, vehicleDocs } from "./transport-compliance";
import { companyOf, money, transportStore, type VehicleRecord } from "./transport-trips";
import { maintenanceOfVehicle } from "./transport-upkeep";

/** What the fleet register keeps beside the dispatch's vehicle record. */
export type VehicleInfo = {
  vin: string;
  vehicle_type: string;
  make: string;
  model: string;
  fuel_type: string;
  euro_class: string;
  notes: string;
  is_active: boolean;
  gps_tracking_active: boolean;
  odometer_km: number;
  position: { lat: number | null; lon: number | null; speed_kph: number | null; ignition: boolean; heading: number } | null;
};

type ExpenseRecord = {
  id: number;
  company_id: number;
  vehicle_id: number;
  category: string;
  amount: string;
  currency: string;
  description: string;
  supplier_name: string;
  expense_date: string;
};

const VEHICLE_TYPES = ["truck", "tractor", "trailer", "van", "other"];
const FUEL_TYPES = ["diesel", "petrol", "lng", "electric", "hybrid", "other"];
export const EXPENSE_LABELS: Record<string, string> = {
  insurance: "Asigurare (RCA/CASCO)",
  itp: "ITP",
  rovinieta: "Rovinietă/taxe drum",
  tax: "Impozit/taxe",
  leasing: "Rată leasing",
  repair: "Reparație",
  tires: "Anvelope",
  fuel: "Combustibil (card)",
  fine: "Amendă",
  parking: "Parcare",
  wash: "Spălătorie",
  other: "Altele",
};

const info = (fields: Partial<VehicleInfo>): VehicleInfo => ({
  vin: "",
  vehicle_type: "truck",
  make: "",
  model: "",
  fuel_type: "diesel",
  euro_class: "",
  notes: "",
  is_active: true,
  gps_tracking_active: false,
  odometer_km: 0,
  position: null,
  ...fields,
});

const daysAgo = (n: number) => new Date(Date.now() - n * 86_400_000).toISOString().slice(0, 10);

// Two moving vehicles, one stopped and one tracked without a fix; the last has no tracker.
export const fleetStore = defineSlice("transport-fleet", () => ({
  info: new Map<number, VehicleInfo>([
    [1, info({ vin: "YV2RT40A5KB123456", make: "Volvo", model: "FH 500", euro_class: "EURO 6", vehicle_type: "tractor", odometer_km: 412_350, gps_tracking_active: true, position: { lat: 44.4268, lon: 26.1025, speed_kph: 72, ignition: true, heading: 0 } })],
    [2, info({ make: "Mercedes", model: "Actros", euro_class: "EURO 6", odometer_km: 238_100, gps_tracking_active: true, position: { lat: 44.8565, lon: 24.8692, speed_kph: 0, ignition: false, heading: 1 } })],
    [3, info({ make: "DAF", model: "XF", euro_class: "EURO 5", odometer_km: 501_900, gps_tracking_active: true, position: { lat: 45.6427, lon: 25.5887, speed_kph: 64.6, ignition: true, heading: 2 } })],
    [4, info({ vehicle_type: "van", make: "Iveco", model: "Daily", odometer_km: 98_400, gps_tracking_active: true, position: { lat: null, lon: null, speed_kph: null, ignition: false, heading: 0 } })],
    [5, info({ vehicle_type: "trailer", fuel_type: "other" })],
  ]),
  expenses: [
    { id: 1, company_id: 1, vehicle_id: 1, category: "leasing", amount: "4200.00", currency: "RON", description: "Rată decembrie", supplier_name: "Leasing Auto SA", expense_date: daysAgo(10) },
    { id: 2, company_id: 1, vehicle_id: 1, category: "tires", amount: "3600.00", currency: "RON", description: "4 anvelope tracțiune", supplier_name: "", expense_date: daysAgo(60) },
  ] as ExpenseRecord[],
  nextId: { expense: 100 },
}));

export function vehicleInfo(state: StandinState, id: number): VehicleInfo {
  const db = fleetStore(state);
  let found = db.info.get(id);
  if (!found) {
    found = info({});
    db.info.set(id, found);
  }
  return found;
}

function vehicleRow(state: StandinState, v: VehicleRecord) {
  const i = vehicleInfo(state, v.id);
  return {
    id: v.id,
    plate_number: v.plate,
    vin: i.vin,
    vehicle_type: i.vehicle_type,
    make: i.make,
    model: i.model,
    fuel_type: i.fuel_type,
    euro_class: i.euro_class,
    has_adr: v.has_adr,
    notes: i.notes,
    is_active: i.is_active,
  };
}

export function companyVehicles(req: StandinRequest): VehicleRecord[] {
  const company = companyOf(req);
  return transportStore(req.state).vehicles.filter((v) => v.company_id === company);
}

export function findVehicle(req: StandinRequest, id: unknown = req.params.id): VehicleRecord {
  const found = companyVehicles(req).find((v) => v.id === Number(id));
  if (!found) throw new HttpError(404, "Vehiculul nu a fost găsit.", "not_found");
  return found;
}

export function plateOf(req: StandinRequest, id: number | null): string {
  return companyVehicles(req).find((v) => v.id === id)?.plate ?? "";
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function vehicleFields(body: Record<string, unknown>): Partial<VehicleInfo> & { plate?: string; has_adr?: boolean } {
  const out: Partial<VehicleInfo> & { plate?: string; has_adr?: boolean } = {};
  if ("plate_number" in body) {
    const plate = text(body.plate_number).trim();
    if (!plate) throw bad("Numărul de înmatriculare este obligatoriu.");
    out.plate = plate;
  }
  if ("vehicle_type" in body) {
    if (!VEHICLE_TYPES.includes(text(body.vehicle_type))) throw bad("Tip de vehicul necunoscut.");
    out.vehicle_type = text(body.vehicle_type);
  }
  if ("fuel_type" in body) {
    if (!FUEL_TYPES.includes(text(body.fuel_type))) throw bad("Tip de combustibil necunoscut.");
    out.fuel_type = text(body.fuel_type);
  }
  for (const key of ["vin", "make", "model", "euro_class", "notes"] as const) if (key in body) out[key] = text(body[key]);
  if ("has_adr" in body) out.has_adr = body.has_adr === true;
  return out;
}

function listVehicles(req: StandinRequest) {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
  const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
  const rows = companyVehicles(req)
    .map((v) => vehicleRow(req.state, v))
    .filter((v) => !activeOnly || v.is_active)
    .filter((v) => !q || `${v.plate_number} ${v.make} ${v.model}`.toLowerCase().includes(q))
    .sort((a, b) => a.plate_number.localeCompare(b.plate_number));
  return json({ items: rows.slice(offset, offset + limit), count: rows.length });
}

function createVehicle(req: StandinRequest) {
  const body = bodyOf(req);
  if (!("plate_number" in body)) throw bad("Numărul de înmatriculare este obligatoriu.");
  const fields = vehicleFields(body);
  const db = transportStore(req.state);
  const company = companyOf(req);
  if (db.vehicles.some((v) => v.company_id === company && v.plate.toUpperCase() === fields.plate!.toUpperCase())) throw new HttpError(409, `Vehiculul ${fields.plate} există deja.`, "conflict");
  const id = Math.max(0, ...db.vehicles.map((v) => v.id)) + 1;
  const record: VehicleRecord = { id, company_id: company, plate: fields.plate!, has_adr: fields.has_adr ?? false, capacity_kg: null, expired_docs: 0 };
  db.vehicles.push(record);
  const { plate: _plate, has_adr: _adr, ...rest } = fields;
  const gps = body.gps_tracking_active === true;
  // A new tracker reports from the Cluj depot, standing still.
  fleetStore(req.state).info.set(id, info({ ...rest, gps_tracking_active: gps, position: gps ? { lat: 46.7712, lon: 23.6236, speed_kph: 0, ignition: false, heading: 0 } : null }));
  return json(vehicleRow(req.state, record), 201);
}

function updateVehicle(req: StandinRequest) {
  const v = findVehicle(req);
  const { plate, has_adr, ...rest } = vehicleFields(bodyOf(req));
  if (plate) v.plate = plate;
  if (has_adr !== undefined) v.has_adr = has_adr;
  Object.assign(vehicleInfo(req.state, v.id), rest);
  return json(vehicleRow(req.state, v));
}

function expensesOf(req: StandinRequest, vehicleId: number) {
  const company = companyOf(req);
  return fleetStore(req.state).expenses.filter((e) => e.company_id === company && e.vehicle_id === vehicleId);
}

function costSummary(req: StandinRequest) {
  const v = findVehicle(req);
  const months = Math.max(1, Math.min(60, Number(req.query.get("months") ?? 12) || 12));
  const since = new Date();
  since.setUTCMonth(since.getUTCMonth() - months);
  const from = since.toISOString().slice(0, 10);
  const totals = new Map<string, number>();
  const add = (label: string, amount: number) => amount && totals.set(label, (totals.get(label) ?? 0) + amount);
  for (const e of expensesOf(req, v.id)) if (e.expense_date >= from) add(EXPENSE_LABELS[e.category] ?? e.category, Number(e.amount));
  for (const d of vehicleDocs(req, v.id)) add(COMPLIANCE_LABELS[d.compliance_type] ?? d.compliance_type, Number(d.cost));
  for (const m of maintenanceOfVehicle(req, v.id)) if (m.performed_at >= from) add("Mentenanță", Number(m.total_cost));
  let distance = 0;
  for (const t of transportStore(req.state).trips.filter((t) => t.vehicle_id === v.id)) {
    distance += t.actual_distance_km ?? 0;
    for (const c of t.costs) add(c.cost_type === "fuel" ? "Combustibil curse" : "Costuri curse", Number(c.amount));
  }
  const grand = [...totals.values()].reduce((a, b) => a + b, 0);
  return json({
    grand_total: money(grand),
    cost_per_km: distance > 0 ? money(grand / distance) : null,
    currency: "RON",
    by_category: [...totals.entries()].map(([label, amount]) => ({ label, amount: money(amount) })),
    distance_km: distance,
  });
}

function vehicleDetail(req: StandinRequest) {
  const v = findVehicle(req);
  const i = vehicleInfo(req.state, v.id);
  const maintenance = maintenanceOfVehicle(req, v.id);
  return json({
    ...vehicleRow(req.state, v),
    odometer_km: i.odometer_km,
    total_maintenance_cost: money(maintenance.reduce((s, m) => s + Number(m.total_cost), 0)),
    trips: transportStore(req.state)
      .trips.filter((t) => t.vehicle_id === v.id)
      .map((t) => ({ id: t.id, code: t.code, route: [t.origin_address, t.dest_address].filter(Boolean).join(" → "), status: t.status })),
    documents: vehicleDocs(req, v.id).map((d) => ({ id: d.id, label: COMPLIANCE_LABELS[d.compliance_type] ?? d.compliance_type, valid_until: d.valid_until, days_left: complianceRow(d).days_left })),
    maintenance: maintenance.map((m) => ({ id: m.id, maintenance_type: m.maintenance_type, performed_at: m.performed_at, total_cost: m.total_cost })),
  });
}

function addExpense(req: StandinRequest) {
  const body = bodyOf(req);
  const v = findVehicle(req, body.vehicle_id);
  const category = text(body.category);
  if (!EXPENSE_LABELS[category]) throw bad("Categorie necunoscută.");
  if (typeof body.amount !== "number" || !Number.isFinite(body.amount) || body.amount === 0) throw bad("Suma este obligatorie.");
  const date = text(body.expense_date) || todayIso();
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) throw bad("Dată invalidă.");
  const db = fleetStore(req.state);
  const record: ExpenseRecord = {
    id: db.nextId.expense++,
    company_id: v.company_id,
    vehicle_id: v.id,
    category,
    amount: money(body.amount),
    currency: "RON",
    description: text(body.description),
    supplier_name: text(body.supplier_name),
    expense_date: date,
  };
  db.expenses.push(record);
  return json(record, 201);
}

/** Every tracked vehicle's last fix; moving ones drift a little on each read. */
function livePositions(req: StandinRequest) {
  const rows = [];
  for (const v of companyVehicles(req)) {
    const i = vehicleInfo(req.state, v.id);
    if (!i.is_active || !i.gps_tracking_active || !i.position) continue;
    const p = i.position;
    if (p.lat !== null && p.lon !== null && (p.speed_kph ?? 0) > 3) {
      p.heading += 1;
      p.lat = Math.round((p.lat + 0.01) * 1e6) / 1e6;
      p.lon = Math.round((p.lon + 0.015) * 1e6) / 1e6;
    }
    rows.push({ vehicle_id: v.id, plate_number: v.plate, lat: p.lat, lon: p.lon, speed_kph: p.speed_kph, ignition: p.ignition, time: new Date().toISOString() });
  }
  return json(rows);
}

export function registerTransportFleetRoutes(router: Router): void {
  router
    .get("/transport/vehicule", listVehicles)
    .post("/transport/vehicule", createVehicle)
    .get("/transport/vehicule/:id/detaliu", vehicleDetail)
    .get("/transport/vehicule/:id/costuri", costSummary)
    .patch("/transport/vehicule/:id", updateVehicle)
    .delete("/transport/vehicule/:id", (req) => {
      const v = findVehicle(req);
      const i = vehicleInfo(req.state, v.id);
      if (!i.is_active) throw new HttpError(409, "Vehiculul este deja inactiv.", "conflict");
      i.is_active = false;
      return noContent();
    })
    .get("/transport/cheltuieli", (req) => {
      const v = findVehicle(req, req.query.get("vehicle_id"));
      return json(expensesOf(req, v.id).sort((a, b) => b.expense_date.localeCompare(a.expense_date)));
    })
    .post("/transport/cheltuieli", addExpense)
    .delete("/transport/cheltuieli/:id", (req) => {
      const company = companyOf(req);
      const db = fleetStore(req.state);
      const before = db.expenses.length;
      db.expenses = db.expenses.filter((e) => !(e.company_id === company && e.id === Number(req.params.id)));
      if (db.expenses.length === before) throw new HttpError(404, "Cheltuiala nu a fost găsită.", "not_found");
      return noContent();
    })
    .get("/transport/flota/live", livePositions);
}
