import { HttpError, json, type StandinRequest } from "../http";
import { defineSlice } from "../state";
import { companyOf } from "./transport-trips";

// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type Row = { id: number; company_id: number; [field: string]: any };

/** A calendar date `offset` days from today, as the service writes it. */
export function day(offset: number, from = new Date()): string {
  const d = new Date(from.getFullYear(), from.getMonth(), from.getDate() + offset);
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

const thisYear = () => new Date().getFullYear();
const square = (lon: number, lat: number, size: number) => ({
  type: "Polygon",
  coordinates: [
    [
      [lon, lat],
      [lon + size, lat],
      [lon + size, lat + size * 0.7],
      [lon, lat + size * 0.7],
      [lon, lat],
    ],
  ],
});

function seed() {
  const y = thisYear();
  const c = 2;
  const parcel = (id: number, name: string, fields: Partial<Row>): Row => ({
    id,
    company_id: c,
    name,
    code: "",
    farm_id: 1,
    area_ha: 0,
    soil_type: "chernozem",
    county: "Cluj",
    locality: "Apahida",
    apia_block_code: "",
    centroid_lat: null,
    centroid_lon: null,
    boundary: null,
    notes: "",
    is_active: true,
    ...fields,
  });
  const parcels = [
    parcel(1, "Lanul Mare", { code: "LM-01", area_ha: 12.4, boundary: square(23.7, 46.8, 0.012), centroid_lat: 46.8042, centroid_lon: 23.706, apia_block_code: "L12-0045" }),
    parcel(2, "Valea Morii", { code: "VM-02", farm_id: 2, area_ha: 8.15, soil_type: "loam", boundary: square(23.73, 46.79, 0.009), centroid_lat: 46.7932, centroid_lon: 23.7345 }),
    parcel(3, "Tarla Nouă", { area_ha: 5, soil_type: "clay", centroid_lat: 46.81, centroid_lon: 23.69 }),
    parcel(4, "Pășunea Veche", { farm_id: null, area_ha: 3.2, soil_type: "other", locality: "" }),
  ];
  const crop = (id: number, name: string, category: string, variety = ""): Row => ({ id, company_id: c, name, variety, category, unit: "kg", notes: "", is_active: true });
  const cycle = (id: number, parcel_id: number, crop_id: number, season_year: number, fields: Partial<Row> = {}): Row => ({
    id,
    company_id: c,
    parcel_id,
    crop_id,
    season_year,
    status: "harvested",
    bbch_stage: null,
    area_ha: null,
    sowing_date: null,
    expected_harvest_date: null,
    harvest_date: null,
    expected_yield_kg: null,
    actual_yield_kg: null,
    notes: "",
    ...fields,
  });
  return {
    farms: [
      { id: 1, company_id: c, name: "Ferma Apahida", is_active: true },
      { id: 2, company_id: c, name: "Ferma Valea Morii", is_active: true },
    ] as Row[],
    parcels,
    crops: [crop(1, "Grâu", "cereals", "Glosa"), crop(2, "Porumb", "cereals"), crop(3, "Floarea-soarelui", "oilseeds"), crop(4, "Lucernă", "fodder")],
    cycles: [
      cycle(1, 1, 2, y - 2, { area_ha: 12.4, actual_yield_kg: 86000 }),
      cycle(2, 1, 3, y - 1, { area_ha: 12.4, actual_yield_kg: 31000 }),
      cycle(3, 1, 1, y, { status: "growing", bbch_stage: 65, area_ha: 12.4, sowing_date: day(-70), expected_yield_kg: 74000 }),
      cycle(4, 2, 1, y - 1, { area_ha: 8.15, actual_yield_kg: 52000, harvest_date: day(-150) }),
      cycle(5, 2, 2, y, { status: "sown", bbch_stage: 10, area_ha: 8.15, sowing_date: day(-20), harvest_date: day(-2) }),
    ],
    inputs: [
      { id: 1, company_id: c, name: "Sămânță grâu Glosa C1", category: "seed", unit: "kg", unit_cost: 3.2, stock_qty: 1800, min_stock: 500, variety: "Glosa", seed_class: "c1", germination_pct: 92, tgw_g: 45, spec: {}, is_active: true },
      { id: 2, company_id: c, name: "Azotat de amoniu", category: "fertilizer", unit: "kg", unit_cost: 2.4, stock_qty: 300, min_stock: 500, n_pct: 34, fertilizer_type: "mineral", spec: {}, is_active: true },
      { id: 3, company_id: c, name: "Fungicid Orius", category: "pesticide", unit: "l", unit_cost: 95, stock_qty: 40, min_stock: 5, pesticide_type: "fungicide", active_substance: "tebuconazol", phi_days: 35, spec: {}, is_active: true },
      { id: 4, company_id: c, name: "Motorină", category: "fuel", unit: "l", unit_cost: 7.1, stock_qty: 2500, min_stock: 1000, fuel_type: "diesel", spec: {}, is_active: true },
    ] as Row[],
    movements: [] as Row[],
    operations: [
      { id: 1, company_id: c, parcel_id: 1, crop_cycle_id: 3, operation_type: "sowing", status: "done", planned_date: day(-72), done_date: day(-70), area_ha: 12.4, equipment_id: 1, operator_name: "Ion Pop", labor_cost: 800, fuel_cost: 650, notes: "", inputs: [] as Row[] },
      { id: 2, company_id: c, parcel_id: 1, crop_cycle_id: 3, operation_type: "spraying", status: "done", planned_date: day(-5), done_date: day(-5), area_ha: 12.4, equipment_id: 2, operator_name: "Ion Pop", labor_cost: 300, fuel_cost: 200, notes: "", inputs: [] as Row[] },
      { id: 3, company_id: c, parcel_id: 2, crop_cycle_id: 5, operation_type: "fertilizing", status: "done", planned_date: day(-15), done_date: day(-15), area_ha: 8.15, equipment_id: null, operator_name: "", labor_cost: 250, fuel_cost: 180, notes: "", inputs: [] as Row[] },
      { id: 4, company_id: c, parcel_id: 2, crop_cycle_id: null, operation_type: "disking", status: "planned", planned_date: day(6), done_date: null, area_ha: 8.15, equipment_id: 1, operator_name: "", labor_cost: 0, fuel_cost: 0, notes: "", inputs: [] as Row[] },
    ] as Row[],
    machines: [
      { id: 1, company_id: c, name: "John Field 6155", category: "tractor", registration: "CJ-01-AGR", make: "John Field", model: "6155R", year: 2019, engine_hours: 4210.5, status: "active", notes: "", is_active: true },
      { id: 2, company_id: c, name: "Erbicidator 3000", category: "sprayer", registration: "", make: "", model: "", year: null, engine_hours: 812, status: "maintenance", notes: "", is_active: true },
    ] as Row[],
    sensors: [
      { id: 1, company_id: c, name: "Sondă sol Lanul Mare", sensor_type: "soil_moisture", parcel_id: 1, equipment_id: null, provider: "manual", external_id: "SM-001", unit: "%", notes: "", last_value: 27.4, last_lat: null, last_lon: null, last_reading_at: new Date(Date.now() - 2 * 3_600_000).toISOString(), battery_pct: 12, is_active: true },
      { id: 2, company_id: c, name: "Pluviometru", sensor_type: "rainfall", parcel_id: 2, equipment_id: null, provider: "manual", external_id: "", unit: "mm", notes: "", last_value: null, last_lat: null, last_lon: null, last_reading_at: null, battery_pct: null, is_active: true },
    ] as Row[],
    readings: [] as Row[],
    lots: [
      { id: 1, company_id: c, crop_cycle_id: 4, code: `LOT-${y - 1}-001`, harvest_date: day(-150), quantity_kg: 52000, unit: "kg", storage: "Siloz 1", status: "in_storage", notes: "", public_token: "demo-lot-valea-morii", is_active: true },
    ] as Row[],
    overlays: [] as Row[],
    /** Companies whose satellite imagery the platform configured. */
    satellite: new Set<number>([c]),
    nextId: 100,
  };
}

export const agriStore = defineSlice("agriculture-data", () => {
  const db = seed();
  // The seeded consumptions go through the same arithmetic as the ones made later.
  consume(db, db.operations[1], db.inputs[2], 0.8 * 12.4);
  consume(db, db.operations[2], db.inputs[1], 150);
  return db;
});

export type AgriDb = ReturnType<typeof seed>;

export const bad = (detail: string) => new HttpError(400, detail, "validation_error");
export const notFound = (detail: string) => new HttpError(404, detail, "not_found");

export const round = (value: number, digits = 2) => Math.round(value * 10 ** digits) / 10 ** digits;

export function db(req: StandinRequest) {
  return agriStore(req.state);
}

export function nextId(req: StandinRequest): number {
  return db(req).nextId++;
}

export function ofCompany<T extends Row>(req: StandinRequest, rows: T[]): T[] {
  const company = companyOf(req);
  return rows.filter((r) => r.company_id === company);
}

export function findIn<T extends Row>(req: StandinRequest, rows: T[], id: unknown, detail: string): T {
  const found = ofCompany(req, rows).find((r) => r.id === Number(id));
  if (!found) throw notFound(detail);
  return found;
}

/** The service's paged list, with `q` over the given fields and `active_only`. */
export function paged(req: StandinRequest, rows: Row[], fields: string[], view: (r: Row) => unknown = (r) => r) {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 50) || 50));
  const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
  const matches = rows.filter((r) => (!activeOnly || r.is_active !== false) && (!q || fields.some((f) => String(r[f] ?? "").toLowerCase().includes(q))));
  return json({ items: matches.slice(offset, offset + limit).map(view), count: matches.length });
}

export function optionalNumber(value: unknown, detail: string, min = 0): number | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "number" || !Number.isFinite(value) || value < min) throw bad(detail);
  return value;
}

/** Copies the listed fields that the body holds (all of them when creating). */
export function assign(into: Row, body: Record<string, unknown>, fields: string[], partial: boolean) {
  for (const f of fields) if (!partial || f in body) into[f] = body[f] ?? null;
}

export const publicRow = ({ company_id: _c, ...rest }: Row) => rest;

export const parcelName = (d: AgriDb, id: unknown) => d.parcels.find((p) => p.id === Number(id))?.name ?? "";
export const cropOf = (d: AgriDb, id: unknown) => d.crops.find((c) => c.id === Number(id));

export function movement(d: AgriDb, input: Row, fields: Partial<Row>) {
  d.movements.push({
    id: d.nextId++,
    company_id: input.company_id,
    input_id: input.id,
    time: new Date().toISOString(),
    document_ref: null,
    batch_lot: null,
    parcel_name: null,
    note: null,
    ...fields,
    balance_after: round(input.stock_qty, 3),
  });
}

/** Takes `quantity` out of the stock at its current average cost; refused beyond the stock. */
export function consume(d: AgriDb, operation: Row, input: Row, quantity: number) {
  if (quantity > input.stock_qty + 1e-9) {
    throw bad(`Stoc insuficient pentru ${input.name}: disponibil ${round(input.stock_qty, 3)} ${input.unit}.`);
  }
  const cost = Number(input.unit_cost ?? 0);
  input.stock_qty = round(input.stock_qty - quantity, 3);
  const line = { id: d.nextId++, agri_input_id: input.id, agri_input_name: input.name, quantity: round(quantity, 3), unit_cost_snapshot: cost, total_cost: round(quantity * cost) };
  operation.inputs.push(line);
  movement(d, input, { movement_type: "consumption", delta: -round(quantity, 3), unit_cost: cost, total_value: -line.total_cost, parcel_name: parcelName(d, operation.parcel_id) });
  return line;
}

export const inputsCost = (operation: Row) => round(operation.inputs.reduce((sum: number, l: Row) => sum + l.total_cost, 0));
export const operationTotal = (operation: Row) => round(Number(operation.labor_cost ?? 0) + Number(operation.fuel_cost ?? 0) + inputsCost(operation));

/** The treatments of an operation list: the pesticide lines, with their safe-harvest date. */
export function treatments(d: AgriDb, operations: Row[]) {
  const out: Row[] = [];
  for (const op of operations) {
    for (const line of op.inputs as Row[]) {
      const input = d.inputs.find((i) => i.id === line.agri_input_id);
      if (input?.category !== "pesticide") continue;
      const date = op.done_date ?? op.planned_date ?? null;
      const phi = input.phi_days ?? null;
      const safe = date && phi !== null ? day(phi, localDate(date)) : null;
      out.push({ id: line.id, company_id: op.company_id, op, input, line, date, phi_days: phi, harvest_safe_date: safe });
    }
  }
  return out;
}

export function localDate(text: string): Date {
  const [y, m, dd] = text.slice(0, 10).split("-").map(Number);
  return new Date(y, m - 1, dd);
}
