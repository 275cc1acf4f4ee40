import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientsOfCompany } from "./clients";
import { buildInvoice, invoiceStore, numberInSeries } from "./invoices";
import { formatSeriesNumber, seriesOfCompany } from "./series";

export type StopRecord = { id: number; seq: number; address: string; stop_type: "pickup" | "drop"; status: "pending" | "arrived" | "done" };
export type CostRecord = { id: number; cost_type: string; amount: string; currency: string; source: string; fuel_liters: number | null; note: string };
export type EventRecord = { id: number; event_type: string; created_at: string; message: string };

export type TripRecord = {
  id: number;
  company_id: number;
  code: string;
  status: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  agreed_price: string | null;
  currency: string;
  is_dangerous: boolean;
  vehicle_id: number | null;
  driver_id: number | null;
  driver_acceptance: "" | "accepted" | "rejected";
  customer_id: number | null;
  carrier_id: number | null;
  planned_distance_km: number | null;
  actual_distance_km: number | null;
  planned_start: string | null;
  actual_start: string | null;
  planned_end: string | null;
  actual_end: string | null;
  stops: StopRecord[];
  costs: CostRecord[];
  events: EventRecord[];
  invoice: { id: number; number: string } | null;
  pod: { note: string; signature_name: string; photo: string | null } | null;
};

export type VehicleRecord = { id: number; company_id: number; plate: string; has_adr: boolean; capacity_kg: number | null; expired_docs: number };

export type DriverRecord = {
  id: number;
  company_id: number;
  full_name: string;
  cnp: string;
  phone: string;
  license_categories: string;
  tacho_card_number: string;
  has_adr: boolean;
  is_active: boolean;
  driving_today_min: number;
  expired_docs: number;
  documents: Array<{ id: number; label: string; valid_until: string }>;
  user_id: number | null;
  employee_id: number | null;
};

export type BreakRecord = { id: number; driver_id: number; started_at: string; ended_at: string | null; note: string; trip_id: number | null };

export const DAILY_DRIVING_MIN = 540;
const ACTIVE = ["dispatched", "in_transit"];

const iso = (offsetHours: number) => new Date(Date.UTC(2026, 11, 18, 8) + offsetHours * 3_600_000).toISOString();

function trip(id: number, code: string, status: string, fields: Partial<TripRecord>): TripRecord {
  return {
    id,
    company_id: 1,
    code,
    status,
    origin_address: "",
    dest_address: "",
    cargo_description: "",
    agreed_price: null,
    currency: "RON",
    is_dangerous: false,
    vehicle_id: null,
    driver_id: null,
    driver_acceptance: "",
    customer_id: 1,
    carrier_id: null,
    planned_distance_km: null,
    actual_distance_km: null,
    planned_start: null,
    actual_start: null,
    planned_end: null,
    actual_end: null,
    stops: [],
    costs: [],
    events: [],
    invoice: null,
    pod: null,
    ...fields,
  };
}

export function driver(id: number, full_name: string, fields: Partial<DriverRecord>): DriverRecord {
  return {
    id,
    company_id: 1,
    full_name,
    cnp: "",
    phone: "",
    license_categories: "B,C,CE",
    tacho_card_number: "",
    has_adr: false,
    is_active: true,
    driving_today_min: 0,
    expired_docs: 0,
    documents: [],
    user_id: null,
    employee_id: null,
    ...fields,
  };
}

const cost = (id: number, cost_type: string, amount: string, fields: Partial<CostRecord> = {}): CostRecord => ({
  id,
  cost_type,
  amount,
  currency: "RON",
  source: "manual",
  fuel_liters: null,
  note: "",
  ...fields,
});

export const transportStore = defineSlice("transport-trips", () => ({
  trips: [
    trip(1, "TR-2026-0001", "draft", { origin_address: "București", dest_address: "Cluj-Napoca", cargo_description: "Paleți materiale construcții", agreed_price: "4200.00", planned_distance_km: 450 }),
    trip(2, "TR-2026-0002", "planned", {
      origin_address: "Ploiești",
      dest_address: "Constanța",
      cargo_description: "Carburant ambalat (ADR)",
      agreed_price: "3100.00",
      is_dangerous: true,
      planned_distance_km: 260,
    }),
    trip(3, "TR-2026-0003", "planned", { cargo_description: "Colete diverse" }),
    trip(4, "TR-2026-0004", "dispatched", {
      origin_address: "Pitești",
      dest_address: "Timișoara",
      cargo_description: "Piese auto",
      agreed_price: "5200.00",
      vehicle_id: 2,
      driver_id: 2,
      planned_distance_km: 430,
      planned_start: iso(2),
      stops: [
        { id: 41, seq: 1, address: "Pitești, Str. Depozitelor 3", stop_type: "pickup", status: "pending" },
        { id: 42, seq: 2, address: "Timișoara, Calea Aradului 12", stop_type: "drop", status: "pending" },
      ],
    }),
    trip(5, "TR-2026-0005", "in_transit", {
      origin_address: "Brașov",
      dest_address: "Iași",
      cargo_description: "Electrocasnice",
      agreed_price: "6100.00",
      vehicle_id: 3,
      driver_id: 3,
      planned_distance_km: 320,
      actual_start: iso(-5),
      stops: [
        { id: 51, seq: 1, address: "Brașov, Zona Industrială", stop_type: "pickup", status: "done" },
        { id: 52, seq: 2, address: "Bacău, Depozit Est", stop_type: "drop", status: "arrived" },
        { id: 53, seq: 3, address: "Iași, Str. Păcurari 80", stop_type: "drop", status: "pending" },
      ],
      events: [
        { id: 1, event_type: "departed", created_at: iso(-5), message: "Plecare din Brașov" },
        { id: 2, event_type: "geofence_enter", created_at: iso(-2), message: "Intrare în zona Bacău" },
        { id: 3, event_type: "delay", created_at: iso(-1), message: "Trafic aglomerat pe DN2" },
      ],
      costs: [cost(1, "toll", "180.00", { note: "Rovinietă + pod" })],
    }),
    trip(6, "TR-2026-0006", "delivered", {
      origin_address: "Sibiu",
      dest_address: "Oradea",
      cargo_description: "Mobilier",
      agreed_price: "3800.00",
      vehicle_id: 1,
      driver_id: 1,
      planned_distance_km: 300,
      actual_distance_km: 312,
      costs: [cost(2, "fuel", "702.00", { source: "telematics", fuel_liters: 93.6 }), cost(3, "driver", "250.00")],
      stops: [
        { id: 61, seq: 1, address: "Sibiu", stop_type: "pickup", status: "done" },
        { id: 62, seq: 2, address: "Oradea", stop_type: "drop", status: "done" },
      ],
    }),
    trip(7, "TR-2026-0007", "invoiced", { origin_address: "Craiova", dest_address: "Arad", cargo_description: "Cereale", agreed_price: "2900.00", invoice: { id: 0, number: "FCT-0040" } }),
    trip(8, "TR-2026-0008", "closed", { origin_address: "Galați", dest_address: "Brăila", cargo_description: "Oțel", agreed_price: "900.00" }),
    trip(9, "TR-2026-0009", "cancelled", { origin_address: "Suceava", dest_address: "Bistrița", cargo_description: "Lemn", agreed_price: "1500.00" }),
    trip(20, "TR-F2-0001", "planned", { company_id: 2, origin_address: "Turda", dest_address: "Alba Iulia", cargo_description: "Furaje" }),
  ] as TripRecord[],
  vehicles: [
    { id: 1, company_id: 1, plate: "B 101 LOM", has_adr: true, capacity_kg: 24000, expired_docs: 0 },
    { id: 2, company_id: 1, plate: "B 202 LOM", has_adr: false, capacity_kg: 12000, expired_docs: 0 },
    { id: 3, company_id: 1, plate: "B 303 LOM", has_adr: false, capacity_kg: 18000, expired_docs: 0 },
    { id: 4, company_id: 1, plate: "B 404 LOM", has_adr: false, capacity_kg: 7500, expired_docs: 2 },
    { id: 5, company_id: 1, plate: "B 505 LOM", has_adr: false, capacity_kg: null, expired_docs: 0 },
  ] as VehicleRecord[],
  drivers: [
    driver(1, "Vasile Marin", { has_adr: true, phone: "0722100100", tacho_card_number: "RO1000000000001", driving_today_min: DAILY_DRIVING_MIN - 245, cnp: "1800101400011", user_id: 40 }),
    driver(2, "Gheorghe Pop", { phone: "0722200200", driving_today_min: DAILY_DRIVING_MIN - 120 }),
    driver(3, "Dan Stoica", { phone: "0722300300", driving_today_min: DAILY_DRIVING_MIN - 119 }),
    driver(4, "Florin Dobre", {
      phone: "0722400400",
      driving_today_min: 60,
      expired_docs: 1,
      documents: [
        { id: 1, label: "Atestat CPC", valid_until: "2026-11-30" },
        { id: 2, label: "Permis de conducere", valid_until: "2027-01-05" },
        { id: 3, label: "Card tahograf", valid_until: "2029-06-01" },
      ],
    }),
    driver(5, "Sorin Lazăr", { phone: "0722500500", driving_today_min: DAILY_DRIVING_MIN - 30 }),
    driver(6, "Ion Vechi", { is_active: false }),
  ] as DriverRecord[],
  breaks: [] as BreakRecord[],
  nextId: { trip: 100, stop: 1000, cost: 100, event: 100, driver: 100, break: 1 },
}));

export function companyOf(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

export function money(value: number): string {
  return value.toFixed(2);
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

export function findTrip(req: StandinRequest, id: string | number = req.params.id): TripRecord {
  const company = companyOf(req);
  const found = transportStore(req.state).trips.find((t) => t.company_id === company && t.id === Number(id));
  if (!found) throw new HttpError(404, "Cursa nu a fost găsită.", "not_found");
  return found;
}

export function driverRemaining(d: DriverRecord): number {
  return Math.max(0, DAILY_DRIVING_MIN - d.driving_today_min);
}

/** The active trip that keeps a vehicle or a driver busy. */
export function busyTrip(req: StandinRequest, field: "vehicle_id" | "driver_id", id: number, except?: number): TripRecord | undefined {
  return transportStore(req.state).trips.find((t) => t.id !== except && t[field] === id && ACTIVE.includes(t.status) && t.driver_acceptance !== "rejected");
}

export function addEvent(req: StandinRequest, t: TripRecord, event_type: string, message: string): void {
  t.events.push({ id: transportStore(req.state).nextId.event++, event_type, created_at: new Date().toISOString(), message });
}

const EVENT_LABELS: Record<string, string> = {
  arrived: "Sosire",
  departed: "Plecare",
  geofence_enter: "Intrare în zonă",
  geofence_exit: "Ieșire din zonă",
  deviation: "Deviere de la traseu",
  delay: "Întârziere",
  dispatched: "Alocare",
  accepted: "Acceptată de șofer",
  rejected: "Refuzată de șofer",
  delivered: "Livrare confirmată",
};

const STATUS_LABELS: Record<string, string> = {
  draft: "Ciornă",
  planned: "Planificată",
  dispatched: "Alocată",
  in_transit: "În cursă",
  delivered: "Livrată",
  invoiced: "Facturată",
  closed: "Închisă",
  cancelled: "Anulată",
};

export function tripRow(t: TripRecord) {
  return {
    id: t.id,
    code: t.code,
    status: t.status,
    origin_address: t.origin_address,
    dest_address: t.dest_address,
    cargo_description: t.cargo_description,
    agreed_price: t.agreed_price,
    currency: t.currency,
    is_dangerous: t.is_dangerous,
    vehicle_id: t.vehicle_id,
    driver_acceptance: t.driver_acceptance,
  };
}

function totalCost(t: TripRecord): number {
  return t.costs.reduce((sum, c) => sum + Number(c.amount), 0);
}

function listTrips(req: StandinRequest) {
  const company = companyOf(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const status = req.query.get("status") ?? "";
  const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
  const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
  const rows = transportStore(req.state)
    .trips.filter((t) => t.company_id === company && (!status || t.status === status))
    .filter((t) => !q || t.code.toLowerCase().includes(q) || t.cargo_description.toLowerCase().includes(q))
    .sort((a, b) => b.id - a.id);
  return json({ items: rows.slice(offset, offset + limit).map(tripRow), count: rows.length });
}

function createTrip(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const code = text(body.code);
  if (!code) throw bad("Codul cursei este obligatoriu.");
  const db = transportStore(req.state);
  if (db.trips.some((t) => t.company_id === company && t.code === code)) throw new HttpError(409, `Cursa ${code} există deja.`, "conflict");
  const price = body.agreed_price;
  if (price !== null && price !== undefined && (typeof price !== "number" || !Number.isFinite(price) || price < 0)) throw bad("Preț invalid.");
  const record = trip(db.nextId.trip++, code, "draft", {
    company_id: company,
    origin_address: text(body.origin_address),
    dest_address: text(body.dest_address),
    cargo_description: text(body.cargo_description),
    agreed_price: typeof price === "number" ? money(price) : null,
    currency: text(body.currency) || "RON",
    is_dangerous: body.is_dangerous === true,
    customer_id: null,
  });
  db.trips.push(record);
  return json(tripRow(record), 201);
}

function detail(req: StandinRequest) {
  const t = findTrip(req);
  const db = transportStore(req.state);
  const vehicle = db.vehicles.find((v) => v.id === t.vehicle_id);
  const drv = db.drivers.find((d) => d.id === t.driver_id);
  const customer = t.customer_id ? clientsOfCompany(req).find((c) => c.id === t.customer_id) : undefined;
  return json({
    ...tripRow(t),
    status_label: STATUS_LABELS[t.status] ?? t.status,
    vehicle: vehicle ? { label: vehicle.plate, sub: vehicle.capacity_kg ? `${vehicle.capacity_kg} kg` : null } : null,
    driver: drv ? { label: drv.full_name, sub: drv.phone || null } : null,
    customer: customer ? { label: customer.name, sub: customer.cui || null } : null,
    shipment: null,
    trailer: null,
    carrier: carrierLabel(req, t.carrier_id),
    source_quote: null,
    invoice: t.invoice ? { label: t.invoice.number, sub: null } : null,
    planned_distance_km: t.planned_distance_km,
    actual_distance_km: t.actual_distance_km,
    planned_start: t.planned_start,
    actual_start: t.actual_start,
    planned_end: t.planned_end,
    actual_end: t.actual_end,
    stops: t.stops,
    costs: t.costs.map(({ id, cost_type, note, amount, currency }) => ({ id, cost_type, note, amount, currency })),
    total_cost: money(totalCost(t)),
    cmr: [],
    documents: t.pod ? [{ id: 1, label: t.pod.photo ? `POD · ${t.pod.photo}` : "POD", doc_type: "pod" }] : [],
    returns: [],
    events_count: t.events.length,
  });
}

/** The carrier's name for the detail card; the carriers family registers its lookup here. */
let carrierLabel: (req: StandinRequest, id: number | null) => { label: string; sub?: string | null } | null = () => null;
export function setCarrierLabel(lookup: typeof carrierLabel): void {
  carrierLabel = lookup;
}

function vehicleCheck(t: TripRecord, v: VehicleRecord): string {
  if (t.is_dangerous && !v.has_adr) return "fără ADR";
  if (v.expired_docs > 0) return "documente expirate";
  return "";
}

function driverCheck(t: TripRecord, d: DriverRecord): string {
  if (t.is_dangerous && !d.has_adr) return "fără certificat ADR";
  if (d.expired_docs > 0) return "documente expirate";
  if (driverRemaining(d) < 60) return "ore de condus insuficiente";
  return "";
}

function recommendations(req: StandinRequest) {
  const t = findTrip(req, req.params.tripId);
  const db = transportStore(req.state);
  const vehicles = db.vehicles
    .filter((v) => v.company_id === t.company_id)
    .map((v) => {
      const reason = vehicleCheck(t, v);
      return { id: v.id, plate: v.plate, has_adr: v.has_adr, capacity_kg: v.capacity_kg, busy: Boolean(busyTrip(req, "vehicle_id", v.id, t.id)), expired_docs: v.expired_docs, eligible: !reason, reason, recommended: false };
    });
  const drivers = db.drivers
    .filter((d) => d.company_id === t.company_id && d.is_active)
    .map((d) => {
      const reason = driverCheck(t, d);
      const busy = busyTrip(req, "driver_id", d.id, t.id);
      return {
        id: d.id,
        name: d.full_name,
        has_adr: d.has_adr,
        driving_remaining_min: driverRemaining(d),
        busy: Boolean(busy),
        current_trip: busy?.code ?? "",
        expired_docs: d.expired_docs,
        eligible: !reason,
        reason,
        recommended: false,
      };
    });
  // The best free, eligible pick: the biggest vehicle, the driver with most hours left.
  const vehicle = vehicles.filter((v) => v.eligible && !v.busy).sort((a, b) => (b.capacity_kg ?? 0) - (a.capacity_kg ?? 0))[0];
  const drv = drivers.filter((d) => d.eligible && !d.busy).sort((a, b) => b.driving_remaining_min - a.driving_remaining_min)[0];
  if (vehicle) vehicle.recommended = true;
  if (drv) drv.recommended = true;
  return json({ vehicles, drivers });
}

function pair(req: StandinRequest, t: TripRecord, vehicleId: unknown, driverId: unknown) {
  const db = transportStore(req.state);
  const vehicle = db.vehicles.find((v) => v.company_id === t.company_id && v.id === Number(vehicleId));
  const drv = db.drivers.find((d) => d.company_id === t.company_id && d.id === Number(driverId) && d.is_active);
  if (!vehicle) throw bad("Vehiculul nu există.");
  if (!drv) throw bad("Șoferul nu există.");
  return { vehicle, drv };
}

function preflightOf(req: StandinRequest, t: TripRecord, vehicle: VehicleRecord, drv: DriverRecord) {
  const blocking: string[] = [];
  const warnings: string[] = [];
  if (t.is_dangerous && !vehicle.has_adr) blocking.push(`Vehiculul ${vehicle.plate} nu are dotare ADR pentru marfă periculoasă.`);
  if (t.is_dangerous && !drv.has_adr) blocking.push(`${drv.full_name} nu are certificat ADR.`);
  if (vehicle.expired_docs > 0) blocking.push(`Vehiculul ${vehicle.plate} are ${vehicle.expired_docs} documente expirate.`);
  if (drv.expired_docs > 0) blocking.push(`${drv.full_name} are ${drv.expired_docs} documente expirate.`);
  const remaining = driverRemaining(drv);
  if (remaining < 60) blocking.push(`${drv.full_name} mai are doar ${remaining} minute de condus azi.`);
  else if (remaining < 240) warnings.push(`${drv.full_name} mai are ${Math.floor(remaining / 60)}h${String(remaining % 60).padStart(2, "0")} de condus azi.`);
  const vBusy = busyTrip(req, "vehicle_id", vehicle.id, t.id);
  if (vBusy) warnings.push(`Vehiculul ${vehicle.plate} este pe cursa ${vBusy.code}.`);
  const dBusy = busyTrip(req, "driver_id", drv.id, t.id);
  if (dBusy) warnings.push(`${drv.full_name} este pe cursa ${dBusy.code}.`);
  return { ok: blocking.length === 0, blocking, warnings };
}

function dispatchTrip(req: StandinRequest) {
  const t = findTrip(req);
  if (!["draft", "planned", "dispatched"].includes(t.status)) throw new HttpError(409, "Cursa nu mai poate fi alocată.", "conflict");
  const body = bodyOf(req);
  const { vehicle, drv } = pair(req, t, body.vehicle_id, body.driver_id);
  const check = preflightOf(req, t, vehicle, drv);
  if (!check.ok) throw new HttpError(409, check.blocking[0], "dispatch_blocked");
  t.vehicle_id = vehicle.id;
  t.driver_id = drv.id;
  t.status = "dispatched";
  t.driver_acceptance = "";
  t.carrier_id = null;
  addEvent(req, t, "dispatched", `Alocată: ${vehicle.plate} · ${drv.full_name}`);
  return json(tripRow(t));
}

function board(req: StandinRequest) {
  const company = companyOf(req);
  const db = transportStore(req.state);
  return json({
    unassigned: db.trips
      .filter((t) => t.company_id === company && ["draft", "planned"].includes(t.status) && !t.carrier_id)
      .map((t) => ({ id: t.id, code: t.code, is_dangerous: t.is_dangerous, origin: t.origin_address, dest: t.dest_address, cargo: t.cargo_description })),
    vehicles: db.vehicles
      .filter((v) => v.company_id === company)
      .map((v) => {
        const busy = busyTrip(req, "vehicle_id", v.id);
        return { id: v.id, plate: v.plate, busy: Boolean(busy), has_adr: v.has_adr, expired_docs: v.expired_docs, current_trip: busy?.code ?? "" };
      }),
    drivers: db.drivers
      .filter((d) => d.company_id === company && d.is_active)
      .map((d) => ({ id: d.id, name: d.full_name, busy: Boolean(busyTrip(req, "driver_id", d.id)), has_adr: d.has_adr, expired_docs: d.expired_docs, driving_remaining_min: driverRemaining(d) })),
  });
}

function eta(req: StandinRequest) {
  const t = findTrip(req);
  if (!ACTIVE.includes(t.status) || !t.vehicle_id) return json({ has_eta: false, eta: null, delayed: false, distance_km: null, avg_speed_kph: null, reason: "Cursa nu este în desfășurare." });
  if (t.status === "dispatched") return json({ has_eta: false, eta: null, delayed: false, distance_km: null, avg_speed_kph: null, reason: "Vehiculul nu a transmis încă poziții." });
  const distance = Math.max(0, (t.planned_distance_km ?? 200) - 180);
  const speed = 65;
  return json({ has_eta: true, eta: new Date(Date.now() + (distance / speed) * 3_600_000).toISOString(), delayed: t.events.some((e) => e.event_type === "delay"), distance_km: distance, avg_speed_kph: speed, reason: "" });
}

function costing(t: TripRecord) {
  const total = totalCost(t);
  const price = t.agreed_price === null ? null : Number(t.agreed_price);
  const profit = price === null ? null : price - total;
  return {
    agreed_price: t.agreed_price,
    total_cost: money(total),
    profit: profit === null ? null : money(profit),
    margin_pct: profit === null || !price ? null : Math.round((profit / price) * 1000) / 10,
    currency: t.currency,
    costs: t.costs,
  };
}

const MANUAL_TYPES = ["toll", "driver", "adblue", "maintenance", "other"];

function addCost(req: StandinRequest) {
  const t = findTrip(req);
  const body = bodyOf(req);
  const type = text(body.cost_type);
  if (!MANUAL_TYPES.includes(type)) throw bad("Tip de cost invalid.");
  if (typeof body.amount !== "number" || !Number.isFinite(body.amount) || body.amount < 0) throw bad("Sumă invalidă.");
  const line = cost(transportStore(req.state).nextId.cost++, type, money(body.amount), { currency: t.currency, note: text(body.note) });
  t.costs.push(line);
  return json(line, 201);
}

function recomputeFuel(req: StandinRequest) {
  const t = findTrip(req);
  if (!t.vehicle_id) throw bad("Cursa nu are vehicul alocat; nu există telemetrie.");
  const km = t.actual_distance_km ?? t.planned_distance_km ?? 0;
  const liters = Math.round(km * 0.3 * 10) / 10;
  t.costs = t.costs.filter((c) => !(c.cost_type === "fuel" && c.source === "telematics"));
  t.costs.push(cost(transportStore(req.state).nextId.cost++, "fuel", money(liters * 7.5), { currency: t.currency, source: "telematics", fuel_liters: liters }));
  return json(costing(t));
}

function invoiceTrip(req: StandinRequest) {
  const t = findTrip(req);
  if (t.status !== "delivered") throw new HttpError(409, "Doar cursele livrate se facturează.", "conflict");
  if (t.agreed_price === null) throw bad("Cursa nu are preț agreat.");
  const series = seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active && s.is_default) ?? seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active);
  if (!series) throw new HttpError(400, "Nu există o serie activă de facturi.", "no_series");
  const client = clientsOfCompany(req).find((c) => c.id === t.customer_id) ?? clientsOfCompany(req)[0];
  if (!client) throw bad("Cursa nu are client.");
  const db = invoiceStore(req.state);
  const number = numberInSeries(db.rows, series, undefined);
  const invoice = buildInvoice(db.nextId++, {
    company_id: t.company_id,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    client_id: client.id,
    client_name: client.name,
    client_cui: client.cui,
    issue_date: new Date().toISOString().slice(0, 10),
    due_date: null,
    currency: t.currency,
    notes: `Transport cursa ${t.code}`,
    public_token: randomBytes(12).toString("hex"),
    items: [
      {
        name: `Transport marfă ${listRoute(t)}`.trim(),
        description: t.code,
        unit: "cursă",
        quantity: 1,
        unit_price: Number(t.agreed_price),
        vat_rate: 21,
        discount_percent: 0,
      },
    ],
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(invoice);
  t.invoice = { id: invoice.id, number: invoice.document_number };
  t.status = "invoiced";
  return json({ invoice_id: invoice.id, invoice_number: invoice.document_number });
}

function listRoute(t: TripRecord): string {
  return [t.origin_address, t.dest_address].filter(Boolean).join(" - ");
}

export function registerTransportTripRoutes(router: Router): void {
  router
    .get("/transport/curse", listTrips)
    .post("/transport/curse", createTrip)
    .get("/transport/curse/:id/detaliu", detail)
    .post("/transport/curse/:id/dispatch", dispatchTrip)
    .patch("/transport/curse/:id/status", (req) => {
      const t = findTrip(req);
      const status = req.query.get("status") ?? "";
      if (!STATUS_LABELS[status]) throw bad("Status necunoscut.");
      t.status = status;
      return json(tripRow(t));
    })
    .get("/transport/curse/:id/evenimente", (req) =>
      json(findTrip(req).events.map((e) => ({ ...e, event_type_label: EVENT_LABELS[e.event_type] ?? e.event_type }))),
    )
    .get("/transport/curse/:id/eta", eta)
    .get("/transport/curse/:id/costuri", (req) => json(costing(findTrip(req))))
    .post("/transport/curse/:id/costuri/recalcul", recomputeFuel)
    .post("/transport/curse/:id/costuri", addCost)
    .delete("/transport/curse/:id/costuri/:costId", (req) => {
      const t = findTrip(req);
      const before = t.costs.length;
      t.costs = t.costs.filter((c) => c.id !== Number(req.params.costId));
      if (t.costs.length === before) throw new HttpError(404, "Costul nu a fost găsit.", "not_found");
      return noContent();
    })
    .post("/transport/curse/:id/factura", invoiceTrip)
    .get("/transport/dispecerat/board", board)
    .get("/transport/dispecerat/recomandari/:tripId", recommendations)
    .post("/transport/dispecerat/verifica", (req) => {
      const body = bodyOf(req);
      const t = findTrip(req, String(body.trip_id));
      const { vehicle, drv } = pair(req, t, body.vehicle_id, body.driver_id);
      return json(preflightOf(req, t, vehicle, drv));
    });
}
