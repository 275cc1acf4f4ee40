import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findProduct } from "./products";
import { averagePrice, bookMovement, computeBalances, findWarehouse } from "./stock";
import { companyOf, money, transportStore } from "./transport-trips";

type LineRecord = { id: number; description: string; weight_kg: number; pallets: number };
type TaskRecord = { id: number; product_id: number; warehouse_id: number; quantity: number; status: string; trip_id: number | null };
type ShipmentRecord = { id: number; company_id: number; code: string; status: string; notes: string; lines: LineRecord[]; trip_ids: number[]; tasks: TaskRecord[] };

const store = defineSlice("transport-shipments", () => ({
  shipments: [
    {
      id: 1,
      company_id: 1,
      code: "EXP-2026-0001",
      status: "consolidated",
      notes: "Grupaj Cluj",
      lines: [
        { id: 1, description: "Ciment paletizat", weight_kg: 9600, pallets: 8 },
        { id: 2, description: "BCA", weight_kg: 4400, pallets: 4 },
      ],
      trip_ids: [5, 6],
      tasks: [{ id: 1, product_id: 1, warehouse_id: 1, quantity: 40, status: "pending", trip_id: null }],
    },
    { id: 2, company_id: 1, code: "EXP-2026-0002", status: "open", notes: "", lines: [], trip_ids: [], tasks: [] },
  ] as ShipmentRecord[],
  nextId: { shipment: 100, line: 100, task: 100 },
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const round = (n: number) => Math.round(n * 1000) / 1000;

function tripsOf(req: StandinRequest, s: ShipmentRecord) {
  return transportStore(req.state).trips.filter((t) => t.company_id === s.company_id && s.trip_ids.includes(t.id));
}

function shipmentRow(req: StandinRequest, s: ShipmentRecord) {
  const trips = tripsOf(req, s);
  const weight = round(s.lines.reduce((sum, l) => sum + l.weight_kg, 0));
  const pallets = round(s.lines.reduce((sum, l) => sum + l.pallets, 0));
  const total = trips.reduce((sum, t) => sum + t.costs.reduce((c, x) => c + Number(x.amount), 0), 0);
  return {
    id: s.id,
    code: s.code,
    status: s.status,
    notes: s.notes,
    total_weight_kg: weight,
    total_pallets: pallets,
    trip_codes: trips.map((t) => t.code),
    lines: s.lines,
    costing: {
      total_trip_cost: money(total),
      cost_per_ton: trips.length && weight > 0 ? money(total / (weight / 1000)) : null,
      cost_per_pallet: trips.length && pallets > 0 ? money(total / pallets) : null,
      currency: "RON",
    },
  };
}

function findShipment(req: StandinRequest): ShipmentRecord {
  const company = companyOf(req);
  const found = store(req.state).shipments.find((s) => s.company_id === company && s.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Expediția nu a fost găsită.", "not_found");
  return found;
}

function findTask(req: StandinRequest, s: ShipmentRecord): TaskRecord {
  const task = s.tasks.find((t) => t.id === Number(req.params.taskId));
  if (!task) throw new HttpError(404, "Sarcina nu a fost găsită.", "not_found");
  return task;
}

function taskRow(req: StandinRequest, s: ShipmentRecord, t: TaskRecord) {
  const product = findProduct(req.state, s.company_id, t.product_id);
  const warehouse = findWarehouse(req.state, s.company_id, t.warehouse_id);
  const available = computeBalances(req.state, s.company_id).find((b) => b.warehouse_id === t.warehouse_id && b.product_id === t.product_id)?.quantity ?? 0;
  return { id: t.id, product_code: product?.code ?? "", product_name: product?.name ?? "", warehouse_code: warehouse?.code ?? "", quantity: t.quantity, available_qty: available, status: t.status };
}

const nonNegative = (value: unknown, label: string) => {
  if (typeof value !== "number" || !Number.isFinite(value) || value < 0) throw bad(`${label} invalid.`);
  return value;
};

function step(from: string, to: string) {
  return (req: StandinRequest) => {
    const s = findShipment(req);
    const task = findTask(req, s);
    if (task.status !== from) throw new HttpError(409, "Sarcina nu este în pasul potrivit.", "conflict");
    task.status = to;
    return json(taskRow(req, s, task));
  };
}

function ship(req: StandinRequest) {
  const s = findShipment(req);
  const task = findTask(req, s);
  if (task.status !== "packed") throw new HttpError(409, "Doar marfa ambalată se expediază.", "conflict");
  const body = bodyOf(req);
  let tripId: number | null = null;
  if (body.trip_id !== null && body.trip_id !== undefined) {
    const trip = transportStore(req.state).trips.find((t) => t.company_id === s.company_id && t.id === Number(body.trip_id));
    if (!trip) throw bad("Cursa nu există.");
    tripId = trip.id;
  }
  const held = computeBalances(req.state, s.company_id).find((b) => b.warehouse_id === task.warehouse_id && b.product_id === task.product_id)?.quantity ?? 0;
  if (held < task.quantity) throw new HttpError(409, `Stoc insuficient (disponibil ${held}).`, "insufficient_stock");
  bookMovement(req.state, {
    company_id: s.company_id,
    warehouse_id: task.warehouse_id,
    product_id: task.product_id,
    movement_type: "sale_out",
    quantity: -task.quantity,
    unit_price: averagePrice(req.state, s.company_id, task.warehouse_id, task.product_id),
    reference: `Expediție ${s.code}`,
  });
  task.status = "shipped";
  task.trip_id = tripId;
  if (tripId && !s.trip_ids.includes(tripId)) s.trip_ids.push(tripId);
  if (s.tasks.every((t) => t.status === "shipped" || t.status === "cancelled")) s.status = "in_transit";
  return json(taskRow(req, s, task));
}

export function registerTransportShipmentRoutes(router: Router): void {
  router
    .get("/transport/expeditii", (req) => {
      const company = companyOf(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
      const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
      const rows = store(req.state)
        .shipments.filter((s) => s.company_id === company && (!q || s.code.toLowerCase().includes(q)))
        .sort((a, b) => b.id - a.id);
      return json({ items: rows.slice(offset, offset + limit).map((s) => shipmentRow(req, s)), count: rows.length });
    })
    .post("/transport/expeditii", (req) => {
      const company = companyOf(req);
      const body = bodyOf(req);
      const code = text(body.code).trim();
      if (!code) throw bad("Codul expediției este obligatoriu.");
      const db = store(req.state);
      if (db.shipments.some((s) => s.company_id === company && s.code === code)) throw new HttpError(409, `Expediția ${code} există deja.`, "conflict");
      const record: ShipmentRecord = { id: db.nextId.shipment++, company_id: company, code, status: "open", notes: text(body.notes), lines: [], trip_ids: [], tasks: [] };
      db.shipments.push(record);
      return json(shipmentRow(req, record), 201);
    })
    .get("/transport/expeditii/:id", (req) => json(shipmentRow(req, findShipment(req))))
    .patch("/transport/expeditii/:id", (req) => {
      const s = findShipment(req);
      const body = bodyOf(req);
      if ("notes" in body) s.notes = text(body.notes);
      if ("code" in body && text(body.code).trim()) s.code = text(body.code).trim();
      return json(shipmentRow(req, s));
    })
    .delete("/transport/expeditii/:id", (req) => {
      const s = findShipment(req);
      if (s.tasks.some((t) => t.status === "shipped")) throw new HttpError(409, "Expediția are marfă expediată.", "conflict");
      const db = store(req.state);
      db.shipments = db.shipments.filter((x) => x !== s);
      return noContent();
    })
    .post("/transport/expeditii/:id/linii", (req) => {
      const s = findShipment(req);
      const body = bodyOf(req);
      const line = { id: store(req.state).nextId.line++, description: text(body.description), weight_kg: nonNegative(body.weight_kg, "Greutate"), pallets: nonNegative(body.pallets, "Număr paleți") };
      s.lines.push(line);
      return json(line, 201);
    })
    .delete("/transport/expeditii/:id/linii/:lineId", (req) => {
      const s = findShipment(req);
      const before = s.lines.length;
      s.lines = s.lines.filter((l) => l.id !== Number(req.params.lineId));
      if (s.lines.length === before) throw new HttpError(404, "Linia nu a fost găsită.", "not_found");
      return noContent();
    })
    .post("/transport/expeditii/:id/curse", (req) => {
      const s = findShipment(req);
      const tripId = Number(bodyOf(req).trip_id);
      const trip = transportStore(req.state).trips.find((t) => t.company_id === s.company_id && t.id === tripId);
      if (!trip) throw bad("Cursa nu există.");
      if (s.trip_ids.includes(trip.id)) throw new HttpError(409, "Cursa este deja atașată.", "conflict");
      s.trip_ids.push(trip.id);
      if (s.status === "open" && s.trip_ids.length > 1) s.status = "consolidated";
      return json(shipmentRow(req, s));
    })
    .delete("/transport/expeditii/:id/curse/:tripId", (req) => {
      const s = findShipment(req);
      const before = s.trip_ids.length;
      s.trip_ids = s.trip_ids.filter((id) => id !== Number(req.params.tripId));
      if (s.trip_ids.length === before) throw new HttpError(404, "Cursa nu este atașată.", "not_found");
      return noContent();
    })
    .get("/transport/expeditii/:id/pick-tasks", (req) => {
      const s = findShipment(req);
      return json(s.tasks.map((t) => taskRow(req, s, t)));
    })
    .post("/transport/expeditii/:id/pick-tasks", (req) => {
      const s = findShipment(req);
      const body = bodyOf(req);
      const product = findProduct(req.state, s.company_id, Number(body.product_id));
      const warehouse = findWarehouse(req.state, s.company_id, Number(body.warehouse_id));
      if (!product || product.is_service) throw bad("Produsul nu există.");
      if (!warehouse) throw bad("Gestiunea nu există.");
      const quantity = nonNegative(body.quantity, "Cantitate");
      if (quantity <= 0) throw bad("Cantitatea trebuie să fie pozitivă.");
      const task: TaskRecord = { id: store(req.state).nextId.task++, product_id: product.id, warehouse_id: warehouse.id, quantity, status: "pending", trip_id: null };
      s.tasks.push(task);
      return json(taskRow(req, s, task), 201);
    })
    .delete("/transport/expeditii/:id/pick-tasks/:taskId", (req) => {
      const s = findShipment(req);
      const task = findTask(req, s);
      if (task.status === "shipped") throw new HttpError(409, "Marfa expediată nu se mai poate șterge.", "conflict");
      s.tasks = s.tasks.filter((t) => t !== task);
      return noContent();
    })
    .post("/transport/expeditii/:id/pick-tasks/:taskId/pick", step("pending", "picked"))
    .post("/transport/expeditii/:id/pick-tasks/:taskId/pack", step("picked", "packed"))
    .post("/transport/expeditii/:id/pick-tasks/:taskId/ship", ship);
}
