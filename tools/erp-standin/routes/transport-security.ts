import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, transportStore } from "./transport-trips";

const DEVICE_TYPES: Record<string, string> = { video: "Cameră supraveghere", door_sensor: "Senzor deschidere ușă" };
const EVENT_TYPES: Record<string, string> = {
  door_open: "Deschidere ușă",
  door_close: "Închidere ușă",
  motion: "Mișcare detectată",
  tamper: "Sabotaj/manipulare",
  offline: "Dispozitiv offline",
  other: "Alt eveniment",
};

type DeviceRecord = { id: number; company_id: number; device_type: string; vehicle_id: number | null; label: string; serial: string; imei: string; provider: string; installed_at: string | null; is_active: boolean; notes: string };
type EventRecord = { id: number; company_id: number; device_id: number; event_type: string; occurred_at: string; lat: number | null; lon: number | null; notes: string };
type ProfileRecord = { id: number; company_id: number; vehicle_id: number; label: string; min_temp_c: number; max_temp_c: number; is_active: boolean };
type Reading = { vehicle_id: number; at: string; temp_c: number };

const dayStart = (offset: number) => {
  const d = new Date();
  d.setHours(6, 0, 0, 0);
  return new Date(d.getTime() + offset * 86_400_000);
};

// Readings of the current month for the reefer B 303 LOM: mostly in its range, three warm spells.
function seedReadings(): Reading[] {
  const readings: Reading[] = [];
  const first = new Date(new Date().getFullYear(), new Date().getMonth(), 1, 6);
  const days = Math.max(1, new Date().getDate());
  for (let day = 0; day < days; day++) {
    for (let hour = 0; hour < 24; hour += 4) {
      const at = new Date(first.getTime() + day * 86_400_000 + hour * 3_600_000);
      const warm = day % 5 === 2 && hour === 12;
      readings.push({ vehicle_id: 3, at: at.toISOString(), temp_c: warm ? -12.5 : -19 + ((day + hour) % 3) * 0.5 });
    }
  }
  return readings;
}

const store = defineSlice("transport-security", () => ({
  devices: [
    { id: 1, company_id: 1, device_type: "video", vehicle_id: 1, label: "Cameră ușă spate", serial: "CAM-7781", imei: "", provider: "SecureFleet", installed_at: "2026-03-01", is_active: true, notes: "" },
    { id: 2, company_id: 1, device_type: "door_sensor", vehicle_id: 1, label: "Senzor ușă remorcă", serial: "DS-1102", imei: "356938035643809", provider: "SecureFleet", installed_at: null, is_active: true, notes: "" },
    { id: 3, company_id: 1, device_type: "video", vehicle_id: 2, label: "Cameră cabină", serial: "", imei: "", provider: "", installed_at: null, is_active: false, notes: "" },
  ] as DeviceRecord[],
  events: [
    { id: 1, company_id: 1, device_id: 2, event_type: "door_open", occurred_at: dayStart(-1).toISOString(), lat: 44.4268, lon: 26.1025, notes: "" },
    { id: 2, company_id: 1, device_id: 1, event_type: "motion", occurred_at: dayStart(-2).toISOString(), lat: null, lon: null, notes: "Parcare Nădlac" },
  ] as EventRecord[],
  profiles: [{ id: 1, company_id: 1, vehicle_id: 3, label: "Congelate", min_temp_c: -20, max_temp_c: -16, is_active: true }] as ProfileRecord[],
  readings: seedReadings(),
  nextId: 100,
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function plate(req: StandinRequest, company: number, id: number | null): string {
  return id == null ? "" : (transportStore(req.state).vehicles.find((v) => v.company_id === company && v.id === id)?.plate ?? "");
}

function vehicleOf(req: StandinRequest, company: number, value: unknown): number | null {
  if (value == null || value === "") return null;
  const v = transportStore(req.state).vehicles.find((x) => x.company_id === company && x.id === Number(value));
  if (!v) throw bad("Vehicul necunoscut.");
  return v.id;
}

function deviceView(req: StandinRequest, d: DeviceRecord) {
  const { company_id: _c, ...rest } = d;
  return { ...rest, device_type_label: DEVICE_TYPES[d.device_type] ?? d.device_type, vehicle_plate: plate(req, d.company_id, d.vehicle_id) };
}

function deviceFields(req: StandinRequest, company: number, b: Record<string, unknown>, partial: boolean): Partial<DeviceRecord> {
  const out: Partial<DeviceRecord> = {};
  if (!partial || "device_type" in b) {
    if (!(text(b.device_type) in DEVICE_TYPES)) throw bad("Tip de dispozitiv necunoscut.");
    out.device_type = text(b.device_type);
  }
  if (!partial || "vehicle_id" in b) out.vehicle_id = vehicleOf(req, company, b.vehicle_id);
  for (const key of ["label", "serial", "imei", "provider", "notes"] as const) if (!partial || key in b) out[key] = text(b[key]).trim();
  if (!partial || "installed_at" in b) {
    const date = text(b.installed_at);
    if (date && !/^\d{4}-\d{2}-\d{2}$/.test(date)) throw bad("Data instalării este invalidă.");
    out.installed_at = date || null;
  }
  if (!partial || "is_active" in b) out.is_active = b.is_active !== false;
  return out;
}

function findDevice(req: StandinRequest, company: number, id: unknown): DeviceRecord {
  const d = store(req.state).devices.find((x) => x.company_id === company && x.id === Number(id));
  if (!d) throw new HttpError(404, "Dispozitivul nu a fost găsit.", "not_found");
  return d;
}

function events(req: StandinRequest, company: number) {
  const db = store(req.state);
  const limit = Math.min(500, Math.max(1, Number(req.query.get("limit")) || 100));
  return db.events
    .filter((e) => e.company_id === company)
    .sort((a, b) => b.occurred_at.localeCompare(a.occurred_at))
    .slice(0, limit)
    .map(({ company_id: _c, ...e }) => ({ ...e, event_type_label: EVENT_TYPES[e.event_type] ?? e.event_type, device_label: db.devices.find((d) => d.id === e.device_id)?.label ?? "" }));
}

function excursions(req: StandinRequest) {
  const company = companyOf(req);
  const from = req.query.get("date_from") ?? "";
  const to = req.query.get("date_to") ?? "";
  if (!/^\d{4}-\d{2}-\d{2}$/.test(from) || !/^\d{4}-\d{2}-\d{2}$/.test(to)) throw bad("Perioada este invalidă.");
  const db = store(req.state);
  const rows = db.profiles
    .filter((p) => p.company_id === company && p.is_active)
    .map((p) => {
      const inPeriod = db.readings.filter((r) => r.vehicle_id === p.vehicle_id && r.at.slice(0, 10) >= from && r.at.slice(0, 10) <= to);
      const temps = inPeriod.map((r) => r.temp_c);
      return {
        vehicle_id: p.vehicle_id,
        plate_number: plate(req, company, p.vehicle_id),
        range: `${p.min_temp_c}…${p.max_temp_c}`,
        readings: inPeriod.length,
        excursion_count: temps.filter((t) => t < p.min_temp_c || t > p.max_temp_c).length,
        min_seen: temps.length ? Math.min(...temps) : null,
        max_seen: temps.length ? Math.max(...temps) : null,
      };
    });
  return json({ rows });
}

export function registerTransportSecurityRoutes(router: Router): void {
  router
    .get("/transport/securitate/dispozitive", (req) => {
      const company = companyOf(req);
      return json(store(req.state).devices.filter((d) => d.company_id === company).map((d) => deviceView(req, d)));
    })
    .post("/transport/securitate/dispozitive", (req) => {
      const company = companyOf(req);
      const db = store(req.state);
      const d = { id: db.nextId++, company_id: company, ...deviceFields(req, company, bodyOf(req), false) } as DeviceRecord;
      db.devices.push(d);
      return json(deviceView(req, d), 201);
    })
    .patch("/transport/securitate/dispozitive/:id", (req) => {
      const company = companyOf(req);
      const d = findDevice(req, company, req.params.id);
      Object.assign(d, deviceFields(req, company, bodyOf(req), true));
      return json(deviceView(req, d));
    })
    .delete("/transport/securitate/dispozitive/:id", (req) => {
      const company = companyOf(req);
      const d = findDevice(req, company, req.params.id);
      const db = store(req.state);
      db.devices = db.devices.filter((x) => x !== d);
      db.events = db.events.filter((e) => e.device_id !== d.id);
      return noContent();
    })
    .get("/transport/securitate/evenimente", (req) => json(events(req, companyOf(req))))
    .post("/transport/securitate/evenimente", (req) => {
      const company = companyOf(req);
      const b = bodyOf(req);
      const device = findDevice(req, company, b.device_id);
      const type = text(b.event_type) || "door_open";
      if (!(type in EVENT_TYPES)) throw bad("Tip de eveniment necunoscut.");
      const db = store(req.state);
      const e: EventRecord = { id: db.nextId++, company_id: company, device_id: device.id, event_type: type, occurred_at: new Date().toISOString(), lat: null, lon: null, notes: text(b.notes).trim() };
      db.events.push(e);
      return json(events(req, company).find((x) => x.id === e.id), 201);
    })
    .get("/transport/securitate/dosar-tapa", (req) => {
      const company = companyOf(req);
      const db = store(req.state);
      const devices = db.devices.filter((d) => d.company_id === company);
      const lines = [
        "Dosar intern de conformitate aliniat TAPA TSR (nu este certificat TAPA).",
        `Dispozitive active: ${devices.filter((d) => d.is_active).length} din ${devices.length}`,
        ...devices.map((d) => `${DEVICE_TYPES[d.device_type]} ${d.label} ${d.serial} ${plate(req, company, d.vehicle_id)} ${d.is_active ? "activ" : "inactiv"}`),
        `Evenimente inregistrate: ${db.events.filter((e) => e.company_id === company).length}`,
      ];
      return { status: 200, body: pdfDocument("Dosar TAPA TSR", lines), headers: { "Content-Type": "application/pdf", "Content-Disposition": 'attachment; filename="Dosar_TAPA.pdf"' } };
    })
    .get("/transport/cold-chain/profiluri", (req) => {
      const company = companyOf(req);
      return json(store(req.state).profiles.filter((p) => p.company_id === company).map(({ company_id: _c, ...p }) => p));
    })
    .post("/transport/cold-chain/profiluri", (req) => {
      const company = companyOf(req);
      const b = bodyOf(req);
      const vehicle = vehicleOf(req, company, b.vehicle_id);
      if (vehicle == null) throw bad("Alege un vehicul.");
      const min = Number(b.min_temp_c);
      const max = Number(b.max_temp_c);
      if (!Number.isFinite(min) || !Number.isFinite(max)) throw bad("Temperaturi invalide.");
      if (min > max) throw bad("Minimul trebuie să fie sub maxim.");
      const db = store(req.state);
      const p: ProfileRecord = { id: db.nextId++, company_id: company, vehicle_id: vehicle, label: text(b.label).trim(), min_temp_c: min, max_temp_c: max, is_active: true };
      db.profiles.push(p);
      const { company_id: _c, ...row } = p;
      return json(row, 201);
    })
    .delete("/transport/cold-chain/profiluri/:id", (req) => {
      const company = companyOf(req);
      const db = store(req.state);
      const before = db.profiles.length;
      db.profiles = db.profiles.filter((p) => !(p.company_id === company && p.id === Number(req.params.id)));
      if (db.profiles.length === before) throw new HttpError(404, "Profilul nu a fost găsit.", "not_found");
      return noContent();
    })
    .get("/transport/cold-chain/abateri", excursions);
}
