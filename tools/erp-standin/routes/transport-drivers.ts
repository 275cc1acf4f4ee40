import { findUserByLogin, requireAuth } from "../accounts/store";
import { hashPassword } from "../accounts/passwords";
import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import { partFile, partText, readMultipart } from "../multipart";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { hrEmployees } from "./hr";
import { addEvent, busyTrip, companyOf, driver, driverRemaining, findTrip, transportStore, type DriverRecord, type TripRecord } from "./transport-trips";

type DispatcherRecord = { id: number; company_id: number; employee_id: number; full_name: string; employee_position: string; email: string; user_id: number };

const staff = defineSlice("transport-staff", () => ({ dispatchers: [] as DispatcherRecord[], nextId: 1 }));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const DAY_MS = 86_400_000;

function visibleDriver(d: DriverRecord) {
  return { id: d.id, full_name: d.full_name, cnp: d.cnp, phone: d.phone, license_categories: d.license_categories, tacho_card_number: d.tacho_card_number, has_adr: d.has_adr, is_active: d.is_active };
}

function findDriver(req: StandinRequest): DriverRecord {
  const company = companyOf(req);
  const found = transportStore(req.state).drivers.find((d) => d.company_id === company && d.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Șoferul nu a fost găsit.", "not_found");
  return found;
}

function driverFields(body: Record<string, unknown>, partial: boolean): Partial<DriverRecord> {
  const out: Partial<DriverRecord> = {};
  for (const key of ["full_name", "cnp", "phone", "license_categories", "tacho_card_number"] as const) {
    if (!partial || key in body) out[key] = text(body[key]).trim();
  }
  if (!partial || "has_adr" in body) out.has_adr = body.has_adr === true;
  if (partial && typeof body.is_active === "boolean") out.is_active = body.is_active;
  if ((!partial || "full_name" in body) && !out.full_name) throw bad("Numele șoferului este obligatoriu.");
  return out;
}

function newDriver(req: StandinRequest, company: number, fields: Partial<DriverRecord>): DriverRecord {
  const db = transportStore(req.state);
  const record = driver(db.nextId.driver++, fields.full_name ?? "", { license_categories: "", ...fields, company_id: company });
  db.drivers.push(record);
  return record;
}

function listDrivers(req: StandinRequest) {
  const company = companyOf(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
  const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
  const rows = transportStore(req.state)
    .drivers.filter((d) => d.company_id === company && (!activeOnly || d.is_active))
    .filter((d) => !q || d.full_name.toLowerCase().includes(q) || d.phone.includes(q));
  return json({ items: rows.slice(offset, offset + limit).map(visibleDriver), count: rows.length });
}

function driverDetail(req: StandinRequest) {
  const d = findDriver(req);
  const trips = transportStore(req.state).trips.filter((t) => t.driver_id === d.id).sort((a, b) => b.id - a.id);
  const today = Date.parse(new Date().toISOString().slice(0, 10));
  return json({
    ...visibleDriver(d),
    driving_today_min: d.driving_today_min,
    driving_remaining_min: driverRemaining(d),
    open_trips: trips.filter((t) => ["dispatched", "in_transit"].includes(t.status)).length,
    trips: trips.slice(0, 10).map((t) => ({ id: t.id, code: t.code, route: [t.origin_address, t.dest_address].filter(Boolean).join(" → "), status: t.status })),
    documents: d.documents.map((doc) => ({ ...doc, days_left: Math.round((Date.parse(doc.valid_until) - today) / DAY_MS) })),
  });
}

/** Creates the login of a user of the company (a driver or a dispatcher), or links the existing one. */
function loginFor(req: StandinRequest, company: number, email: string, password: string, fullName: string): { userId: number; created: boolean } {
  if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw bad("Email invalid.");
  const auth = requireAuth(req);
  const db = auth.db;
  const existing = findUserByLogin(db, email);
  if (existing) {
    if (!db.memberships.some((m) => m.user_id === existing.id && m.company_id === company)) db.memberships.push({ user_id: existing.id, company_id: company, permissions: [] });
    return { userId: existing.id, created: false };
  }
  if (password.length < 8) throw bad("Parola trebuie să aibă cel puțin 8 caractere.");
  const id = db.nextId.user++;
  db.users.push({
    id,
    email,
    full_name: fullName,
    phone: null,
    address: null,
    is_platform_admin: false,
    is_phone_verified: false,
    is_verified: true,
    two_factor: false,
    always_challenge: false,
    password: hashPassword(password),
  });
  db.memberships.push({ user_id: id, company_id: company, permissions: [] });
  return { userId: id, created: true };
}

function createAccount(req: StandinRequest) {
  const d = findDriver(req);
  const body = bodyOf(req);
  const { userId, created } = loginFor(req, d.company_id, text(body.email).trim().toLowerCase(), text(body.password), d.full_name);
  const other = transportStore(req.state).drivers.find((x) => x.user_id === userId && x.id !== d.id);
  if (other) throw new HttpError(409, `Contul este deja asociat șoferului ${other.full_name}.`, "conflict");
  d.user_id = userId;
  return json({ created });
}

function employeesOf(req: StandinRequest, company: number) {
  return hrEmployees(req.state).rows.filter((e) => e.company_id === company && e.is_active);
}

function personnel(req: StandinRequest) {
  const company = companyOf(req);
  const employees = employeesOf(req, company);
  const db = transportStore(req.state);
  return json({
    drivers: db.drivers
      .filter((d) => d.company_id === company && d.is_active)
      .map((d) => {
        const current = busyTrip(req, "driver_id", d.id);
        return {
          id: d.id,
          full_name: d.full_name,
          has_adr: d.has_adr,
          employee_position: employees.find((e) => e.id === d.employee_id)?.position ?? "",
          license_categories: d.license_categories,
          has_account: d.user_id !== null,
          busy: Boolean(current),
          current_trip: current?.code ?? "",
          current_vehicle_plate: db.vehicles.find((v) => v.id === current?.vehicle_id)?.plate ?? "",
        };
      }),
    dispatchers: staff(req.state)
      .dispatchers.filter((x) => x.company_id === company)
      .map(({ id, full_name, employee_position, email }) => ({ id, full_name, employee_position, email })),
  });
}

function eligible(req: StandinRequest) {
  const company = companyOf(req);
  const db = transportStore(req.state);
  const taken = new Set([
    ...db.drivers.filter((d) => d.company_id === company && d.is_active).map((d) => d.employee_id),
    ...staff(req.state).dispatchers.filter((x) => x.company_id === company).map((x) => x.employee_id),
  ]);
  return json(employeesOf(req, company).filter((e) => !taken.has(e.id)).map((e) => ({ id: e.id, full_name: e.full_name, position: e.position, email: e.email, phone: e.phone })));
}

function employeeOf(req: StandinRequest, company: number, id: unknown) {
  const found = employeesOf(req, company).find((e) => e.id === Number(id));
  if (!found) throw bad("Angajatul nu există sau nu este activ.");
  return found;
}

function driverFromEmployee(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const e = employeeOf(req, company, body.employee_id);
  if (transportStore(req.state).drivers.some((d) => d.company_id === company && d.is_active && d.employee_id === e.id)) throw new HttpError(409, `${e.full_name} este deja șofer.`, "conflict");
  newDriver(req, company, {
    full_name: e.full_name,
    cnp: e.cnp,
    phone: e.phone,
    license_categories: text(body.license_categories).trim(),
    tacho_card_number: text(body.tacho_card_number).trim(),
    has_adr: body.has_adr === true,
    employee_id: e.id,
    user_id: e.user_id,
  });
  return json({ message: `${e.full_name} a fost desemnat șofer.` }, 201);
}

function dispatcherFromEmployee(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const e = employeeOf(req, company, body.employee_id);
  const s = staff(req.state);
  if (s.dispatchers.some((x) => x.company_id === company && x.employee_id === e.id)) throw new HttpError(409, `${e.full_name} este deja dispecer.`, "conflict");
  const email = text(body.email).trim().toLowerCase();
  const { userId } = loginFor(req, company, email, text(body.password), e.full_name);
  s.dispatchers.push({ id: s.nextId++, company_id: company, employee_id: e.id, full_name: e.full_name, employee_position: e.position, email, user_id: userId });
  return json({ message: `${e.full_name} a fost desemnat dispecer.` }, 201);
}

/** The driver record of the signed-in user. */
function me(req: StandinRequest): DriverRecord {
  const company = companyOf(req);
  const user = requireAuth(req).user;
  const found = transportStore(req.state).drivers.find((d) => d.company_id === company && d.user_id === user.id && d.is_active);
  if (!found) throw new HttpError(403, "Contul nu este asociat unui șofer.", "not_a_driver");
  return found;
}

function myTrip(req: StandinRequest): TripRecord {
  const d = me(req);
  const t = findTrip(req);
  if (t.driver_id !== d.id) throw new HttpError(404, "Cursa nu a fost găsită.", "not_found");
  return t;
}

function driverTrip(req: StandinRequest, t: TripRecord) {
  return {
    id: t.id,
    code: t.code,
    status: t.status,
    driver_acceptance: t.driver_acceptance,
    is_dangerous: t.is_dangerous,
    origin_address: t.origin_address,
    dest_address: t.dest_address,
    cargo_description: t.cargo_description,
    vehicle_plate: transportStore(req.state).vehicles.find((v) => v.id === t.vehicle_id)?.plate ?? "",
    stops: t.stops,
  };
}

const conflict = (detail: string) => new HttpError(409, detail, "conflict");

function stopStep(req: StandinRequest, from: "pending" | "arrived", to: "arrived" | "done") {
  const t = myTrip(req);
  if (t.status !== "in_transit") throw conflict("Pornește cursa înainte de a confirma opririle.");
  const stop = t.stops.find((s) => s.id === Number(req.params.stopId));
  if (!stop) throw new HttpError(404, "Oprirea nu a fost găsită.", "not_found");
  if (stop.status !== from) throw conflict("Oprirea a fost deja confirmată.");
  stop.status = to;
  addEvent(req, t, to === "arrived" ? "arrived" : "departed", stop.address);
  return json(driverTrip(req, t));
}

function deliver(req: StandinRequest, t: TripRecord, note: string, signature: string, photo: string | null) {
  if (t.status !== "in_transit") throw conflict("Doar o cursă în desfășurare se poate livra.");
  t.pod = { note, signature_name: signature, photo };
  t.status = "delivered";
  t.actual_end = new Date().toISOString();
  addEvent(req, t, "delivered", signature ? `Recepționat de ${signature}` : "POD înregistrat");
  return json(driverTrip(req, t));
}

function myBreaks(req: StandinRequest) {
  const d = me(req);
  return transportStore(req.state).breaks.filter((b) => b.driver_id === d.id);
}

export function registerTransportDriverRoutes(router: Router): void {
  router
    .get("/transport/soferi", listDrivers)
    .post("/transport/soferi", (req) => json(visibleDriver(newDriver(req, companyOf(req), driverFields(bodyOf(req), false))), 201))
    .get("/transport/soferi/:id/detaliu", driverDetail)
    .patch("/transport/soferi/:id", (req) => {
      const d = findDriver(req);
      Object.assign(d, driverFields(bodyOf(req), true));
      return json(visibleDriver(d));
    })
    .post("/transport/soferi/:id/cont", createAccount)
    .get("/transport/personal", personnel)
    .get("/transport/personal/angajati-eligibili", eligible)
    .post("/transport/personal/sofer-din-angajat", driverFromEmployee)
    .post("/transport/personal/dispecer-din-angajat", dispatcherFromEmployee)
    .delete("/transport/personal/dispecer/:id", (req) => {
      const company = companyOf(req);
      const s = staff(req.state);
      const before = s.dispatchers.length;
      s.dispatchers = s.dispatchers.filter((x) => !(x.company_id === company && x.id === Number(req.params.id)));
      if (s.dispatchers.length === before) throw new HttpError(404, "Dispecerul nu a fost găsit.", "not_found");
      return noContent();
    })
    .get("/transport/driver/profil", (req) => json(visibleDriver(me(req))))
    .get("/transport/driver/curse", (req) => {
      const d = me(req);
      const activeOnly = req.query.get("active_only") !== "false";
      const statuses = activeOnly ? ["dispatched", "in_transit", "delivered"] : null;
      return json(
        transportStore(req.state)
          .trips.filter((t) => t.driver_id === d.id && (!statuses || statuses.includes(t.status)))
          .sort((a, b) => b.id - a.id)
          .map((t) => driverTrip(req, t)),
      );
    })
    .get("/transport/driver/curse/:id", (req) => json(driverTrip(req, myTrip(req))))
    .patch("/transport/driver/curse/:id/status", (req) => {
      const t = myTrip(req);
      if (req.query.get("status") !== "in_transit") throw bad("Șoferul poate doar porni cursa.");
      if (t.status !== "dispatched" || t.driver_acceptance !== "accepted") throw conflict("Acceptă cursa înainte de a o porni.");
      t.status = "in_transit";
      t.actual_start = new Date().toISOString();
      addEvent(req, t, "departed", "Cursă pornită de șofer");
      return json(driverTrip(req, t));
    })
    .post("/transport/driver/curse/:id/stops/:stopId/sosire", (req) => stopStep(req, "pending", "arrived"))
    .post("/transport/driver/curse/:id/stops/:stopId/plecare", (req) => stopStep(req, "arrived", "done"))
    .post("/transport/driver/curse/:id/pod", (req) => {
      const body = bodyOf(req);
      return deliver(req, myTrip(req), text(body.note), text(body.signature_name), null);
    })
    .post("/transport/driver/curse/:id/pod-foto", (req) => {
      const t = myTrip(req);
      const parts = readMultipart(req);
      const file = partFile(parts, "file");
      if (!file || !file.data.length) throw bad("Fotografia lipsește.");
      if (!(file.contentType ?? "").startsWith("image/")) throw bad("Fișierul trebuie să fie o imagine.");
      return deliver(req, t, partText(parts, "note"), partText(parts, "signature_name"), file.fileName);
    })
    .post("/transport/driver/curse/:id/accept", (req) => {
      const t = myTrip(req);
      if (t.status !== "dispatched" || t.driver_acceptance) throw conflict("Cursa a primit deja un răspuns.");
      t.driver_acceptance = "accepted";
      addEvent(req, t, "accepted", "");
      return json(driverTrip(req, t));
    })
    .post("/transport/driver/curse/:id/refuz", (req) => {
      const t = myTrip(req);
      if (t.status !== "dispatched" || t.driver_acceptance) throw conflict("Cursa a primit deja un răspuns.");
      t.driver_acceptance = "rejected";
      addEvent(req, t, "rejected", text(bodyOf(req).reason));
      return json(driverTrip(req, t));
    })
    .get("/transport/driver/pauze", (req) => json(myBreaks(req).slice().reverse()))
    .post("/transport/driver/pauza/start", (req) => {
      const d = me(req);
      if (myBreaks(req).some((b) => b.ended_at === null)) throw conflict("O pauză este deja în desfășurare.");
      const body = bodyOf(req);
      const db = transportStore(req.state);
      const record = { id: db.nextId.break++, driver_id: d.id, started_at: new Date().toISOString(), ended_at: null, note: text(body.note), trip_id: typeof body.trip_id === "number" ? body.trip_id : null };
      db.breaks.push(record);
      return json(record, 201);
    })
    .post("/transport/driver/pauza/stop", (req) => {
      const open = myBreaks(req).find((b) => b.ended_at === null);
      if (!open) throw conflict("Nicio pauză în desfășurare.");
      open.ended_at = new Date().toISOString();
      return json(open);
    });
}
