import { bodyOf, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { assign, bad, db, findIn, nextId, ofCompany, optionalNumber, paged, parcelName, publicRow, round, type Row } from "./agriculture-store";
import { companyOf } from "./transport-trips";

const MACHINE_FIELDS = ["name", "category", "registration", "make", "model", "year", "engine_hours", "status", "notes"];
const SENSOR_FIELDS = ["name", "sensor_type", "parcel_id", "equipment_id", "provider", "external_id", "unit", "notes"];
const SENSOR_TYPES = ["soil_moisture", "soil_temperature", "air_temperature", "air_humidity", "rainfall", "wind", "leaf_wetness", "gps_tracker", "other"];

function checkMachine(m: Row) {
  if (!text(m.name).trim()) throw bad("Numele utilajului este obligatoriu.");
  if (m.year !== null && (!Number.isInteger(m.year) || m.year < 1900 || m.year > 2200)) throw bad("An de fabricație invalid.");
  m.engine_hours = optionalNumber(m.engine_hours, "Ore motor invalide.") === null ? 0 : round(m.engine_hours, 1);
  m.category = m.category || "tractor";
  m.status = m.status || "active";
}

function sensorView(req: StandinRequest) {
  const d = db(req);
  return (s: Row) => ({ ...publicRow(s), parcel_name: s.parcel_id ? parcelName(d, s.parcel_id) : null, equipment_name: d.machines.find((m) => m.id === s.equipment_id)?.name ?? null });
}

function checkSensor(req: StandinRequest, s: Row) {
  if (!text(s.name).trim()) throw bad("Numele senzorului este obligatoriu.");
  s.sensor_type = SENSOR_TYPES.includes(s.sensor_type) ? s.sensor_type : "soil_moisture";
  s.provider = s.provider || "manual";
  const tracker = s.sensor_type === "gps_tracker";
  // A tracker sits on a machine, every other sensor on a parcel.
  if (tracker || s.parcel_id === "" || s.parcel_id === null) s.parcel_id = null;
  else s.parcel_id = findIn(req, db(req).parcels, s.parcel_id, "Parcela nu există.").id;
  if (!tracker || s.equipment_id === "" || s.equipment_id === null) s.equipment_id = null;
  else s.equipment_id = findIn(req, db(req).machines, s.equipment_id, "Utilajul nu există.").id;
}

export function registerAgricultureDeviceRoutes(router: Router): void {
  router
    .get("/agricultura/utilaje", (req) => paged(req, ofCompany(req, db(req).machines), ["name", "make", "model", "registration"], publicRow))
    .post("/agricultura/utilaje", (req) => {
      const m: Row = { id: 0, company_id: companyOf(req), is_active: true };
      assign(m, bodyOf(req), MACHINE_FIELDS, false);
      checkMachine(m);
      m.id = nextId(req);
      db(req).machines.push(m);
      return json(publicRow(m), 201);
    })
    .patch("/agricultura/utilaje/:id", (req) => {
      const m = findIn(req, db(req).machines, req.params.id, "Utilajul nu există.");
      const next = { ...m };
      assign(next, bodyOf(req), MACHINE_FIELDS, true);
      checkMachine(next);
      Object.assign(m, next);
      return json(publicRow(m));
    })
    .delete("/agricultura/utilaje/:id", (req) => {
      findIn(req, db(req).machines, req.params.id, "Utilajul nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/senzori/optiuni", (req) => {
      companyOf(req);
      return json({ sensor_types: SENSOR_TYPES, providers: ["manual", "ttn", "traccar"] });
    })
    .get("/agricultura/senzori", (req) => paged(req, ofCompany(req, db(req).sensors), ["name", "external_id"], sensorView(req)))
    .post("/agricultura/senzori", (req) => {
      const s: Row = { id: 0, company_id: companyOf(req), is_active: true, last_value: null, last_lat: null, last_lon: null, last_reading_at: null, battery_pct: null };
      assign(s, bodyOf(req), SENSOR_FIELDS, false);
      checkSensor(req, s);
      s.id = nextId(req);
      db(req).sensors.push(s);
      return json(sensorView(req)(s), 201);
    })
    .patch("/agricultura/senzori/:id", (req) => {
      const s = findIn(req, db(req).sensors, req.params.id, "Senzorul nu există.");
      const next = { ...s };
      assign(next, bodyOf(req), SENSOR_FIELDS, true);
      checkSensor(req, next);
      Object.assign(s, next);
      return json(sensorView(req)(s));
    })
    .delete("/agricultura/senzori/:id", (req) => {
      findIn(req, db(req).sensors, req.params.id, "Senzorul nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/senzori/:id/citiri", (req) => {
      const s = findIn(req, db(req).sensors, req.params.id, "Senzorul nu există.");
      return paged(req, db(req).readings.filter((r) => r.sensor_id === s.id).reverse(), [], ({ company_id: _c, sensor_id: _s, ...r }) => r);
    })
    .post("/agricultura/senzori/:id/citiri", (req) => {
      const s = findIn(req, db(req).sensors, req.params.id, "Senzorul nu există.");
      const body = bodyOf(req);
      const tracker = s.sensor_type === "gps_tracker";
      const battery = optionalNumber(body.battery_pct, "Bateria trebuie să fie între 0 și 100.");
      if (battery !== null && (battery > 100 || !Number.isInteger(battery))) throw bad("Bateria trebuie să fie între 0 și 100.");
      const reading: Row = { id: nextId(req), company_id: s.company_id, sensor_id: s.id, time: new Date().toISOString(), value: null, lat: null, lon: null, battery_pct: battery };
      if (tracker) {
        const lat = body.lat;
        const lon = body.lon;
        if (typeof lat !== "number" || typeof lon !== "number" || Math.abs(lat) > 90 || Math.abs(lon) > 180) throw bad("Coordonate invalide.");
        Object.assign(reading, { lat, lon });
        Object.assign(s, { last_lat: lat, last_lon: lon });
      } else {
        if (typeof body.value !== "number" || !Number.isFinite(body.value)) throw bad("Valoarea este obligatorie.");
        reading.value = body.value;
        s.last_value = body.value;
      }
      s.last_reading_at = reading.time;
      if (battery !== null) s.battery_pct = battery;
      db(req).readings.push(reading);
      return json(sensorView(req)(s), 201);
    });
}
