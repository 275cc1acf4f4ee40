import { bodyOf, HttpError, json, text, type StandinRequest } from "../http";
import { partFile, partText, readMultipart } from "../multipart";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { todayIso } from "./transport-compliance";
import { companyVehicles, vehicleInfo } from "./transport-fleet";
import { companyOf, transportStore } from "./transport-trips";

const DAILY = 540;
const WEEKLY = 3360;
const BIWEEKLY = 5400;
const CARD_DAYS = 28;
const VU_DAYS = 90;
const DAY_MS = 86_400_000;

type HoursRow = { daily: number; weekly: number; biweekly: number };
type DownloadRecord = { id: number; company_id: number; scope: "driver" | "vehicle"; entity_id: number; file_type: string; file_name: string; size: number; downloaded_at: string; card_number: string };

const ago = (days: number) => new Date(Date.now() - days * DAY_MS).toISOString();

// One driver in breach, one close to the day's limit, the rest within the rules.
const store = defineSlice("transport-hours", () => ({
  hours: new Map<number, HoursRow>([
    [1, { daily: 300, weekly: 2400, biweekly: 4200 }],
    [2, { daily: 500, weekly: 3000, biweekly: 5000 }],
    [3, { daily: 600, weekly: 3361, biweekly: 5500 }],
    [4, { daily: 60, weekly: 900, biweekly: 2100 }],
    [5, { daily: 0, weekly: 0, biweekly: 0 }],
  ]),
  downloads: [
    { id: 1, company_id: 1, scope: "driver", entity_id: 1, file_type: "driver_card", file_name: "C_1.ddd", size: 1, downloaded_at: ago(33), card_number: "" },
    { id: 2, company_id: 1, scope: "driver", entity_id: 2, file_type: "driver_card", file_name: "C_2.ddd", size: 1, downloaded_at: ago(24), card_number: "" },
    { id: 3, company_id: 1, scope: "driver", entity_id: 3, file_type: "driver_card", file_name: "C_3.ddd", size: 1, downloaded_at: ago(3), card_number: "" },
    { id: 4, company_id: 1, scope: "vehicle", entity_id: 1, file_type: "vehicle_unit", file_name: "V_1.ddd", size: 1, downloaded_at: ago(20), card_number: "" },
  ] as DownloadRecord[],
  nextId: 100,
}));

function messagesOf(h: HoursRow): string[] {
  const out: string[] = [];
  if (h.daily > DAILY) out.push(`Depășire timp de conducere zilnic cu ${h.daily - DAILY} min.`);
  else if (h.daily >= DAILY - 60) out.push(`Mai sunt ${DAILY - h.daily} min până la limita zilnică.`);
  if (h.weekly > WEEKLY) out.push(`Depășire limită săptămânală (56h) cu ${h.weekly - WEEKLY} min.`);
  if (h.biweekly > BIWEEKLY) out.push(`Depășire limită 2 săptămâni (90h) cu ${h.biweekly - BIWEEKLY} min.`);
  return out;
}

function statusRows(req: StandinRequest) {
  const company = companyOf(req);
  const day = req.query.get("day") || todayIso();
  const onlyIssues = req.query.get("only_issues") === "true";
  const db = store(req.state);
  return transportStore(req.state)
    .drivers.filter((d) => d.company_id === company && d.is_active)
    .map((d) => {
      const h = db.hours.get(d.id) ?? { daily: 0, weekly: 0, biweekly: 0 };
      const violation = h.daily > DAILY || h.weekly > WEEKLY || h.biweekly > BIWEEKLY;
      const warning = h.daily >= DAILY - 60 || h.weekly >= WEEKLY - 240;
      return {
        driver_id: d.id,
        driver_name: d.full_name,
        day,
        status: violation ? "violation" : warning ? "warning" : "ok",
        daily_minutes: h.daily,
        daily_limit: DAILY,
        daily_remaining: Math.max(0, DAILY - h.daily),
        weekly_minutes: h.weekly,
        weekly_limit: WEEKLY,
        biweekly_minutes: h.biweekly,
        messages: messagesOf(h),
      };
    })
    .filter((r) => !onlyIssues || r.status !== "ok");
}

function manualEntry(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const d = transportStore(req.state).drivers.find((x) => x.company_id === company && x.id === Number(body.driver_id));
  if (!d) throw new HttpError(404, "Șoferul nu a fost găsit.", "not_found");
  const minutes = body.driving_minutes;
  if (typeof minutes !== "number" || !Number.isInteger(minutes) || minutes < 0 || minutes > 1440) throw new HttpError(400, "Minutele de conducere trebuie să fie între 0 și 1440.", "validation_error");
  if (!/^\d{4}-\d{2}-\d{2}$/.test(text(body.day))) throw new HttpError(400, "Ziua este invalidă.", "validation_error");
  const db = store(req.state);
  const h = db.hours.get(d.id) ?? { daily: 0, weekly: 0, biweekly: 0 };
  const delta = minutes - h.daily;
  db.hours.set(d.id, { daily: minutes, weekly: Math.max(0, h.weekly + delta), biweekly: Math.max(0, h.biweekly + delta) });
  d.driving_today_min = minutes;
  return json({ ok: true });
}

function tachoRows(req: StandinRequest) {
  const company = companyOf(req);
  const db = store(req.state);
  const last = (scope: string, id: number) =>
    db.downloads.filter((f) => f.company_id === company && f.scope === scope && f.entity_id === id).sort((a, b) => b.downloaded_at.localeCompare(a.downloaded_at))[0];
  const row = (scope: "driver" | "vehicle", entity_id: number, label: string) => {
    const limit = scope === "driver" ? CARD_DAYS : VU_DAYS;
    const f = last(scope, entity_id);
    if (!f) return { scope, entity_id, label, file_type: scope === "driver" ? "driver_card" : "vehicle_unit", last_download: null, days_remaining: null, status: "never" };
    const days = limit - Math.floor((Date.now() - Date.parse(f.downloaded_at)) / DAY_MS);
    return { scope, entity_id, label, file_type: f.file_type, last_download: f.downloaded_at, days_remaining: days, status: days < 0 ? "overdue" : days <= 7 ? "due_soon" : "ok" };
  };
  const drivers = transportStore(req.state).drivers.filter((d) => d.company_id === company && d.is_active).map((d) => row("driver", d.id, d.full_name));
  const vehicles = companyVehicles(req)
    .filter((v) => vehicleInfo(req.state, v.id).is_active)
    .map((v) => row("vehicle", v.id, v.plate));
  const rows = [...drivers, ...vehicles];
  return req.query.get("only_due") === "true" ? rows.filter((r) => r.status !== "ok") : rows;
}

const DDD_EXTENSIONS = [".ddd", ".tgd", ".v1b", ".c1b"];

function uploadManual(req: StandinRequest) {
  const company = companyOf(req);
  const parts = readMultipart(req);
  const file = partFile(parts, "file");
  if (!file || file.data.length === 0) throw new HttpError(400, "Alege un fișier DDD.", "validation_error");
  const name = file.fileName ?? "";
  if (!DDD_EXTENSIONS.some((ext) => name.toLowerCase().endsWith(ext))) throw new HttpError(422, "Fișierul nu este un DDD de tahograf.", "invalid_file");
  const fileType = partText(parts, "file_type");
  if (!["driver_card", "vehicle_unit"].includes(fileType)) throw new HttpError(400, "Tip de fișier necunoscut.", "validation_error");
  const at = partText(parts, "downloaded_at");
  if (Number.isNaN(Date.parse(at))) throw new HttpError(400, "Momentul descărcării este invalid.", "validation_error");
  const vehicleId = Number(partText(parts, "vehicle_id")) || null;
  const card = partText(parts, "card_number").trim();
  const db = store(req.state);
  const tx = transportStore(req.state);
  let scope: "driver" | "vehicle";
  let entity: number;
  if (fileType === "vehicle_unit") {
    const v = companyVehicles(req).find((x) => x.id === vehicleId);
    if (!v) throw new HttpError(400, "Alege vehiculul unității.", "validation_error");
    scope = "vehicle";
    entity = v.id;
  } else {
    const d = tx.drivers.find((x) => x.company_id === company && card && x.tacho_card_number === card) ?? tx.drivers.find((x) => x.company_id === company && x.is_active);
    if (!d) throw new HttpError(400, "Niciun șofer pentru acest card.", "validation_error");
    scope = "driver";
    entity = d.id;
  }
  const record: DownloadRecord = { id: db.nextId++, company_id: company, scope, entity_id: entity, file_type: fileType, file_name: name, size: file.data.length, downloaded_at: new Date(at).toISOString(), card_number: card };
  db.downloads.push(record);
  return json({ id: record.id, file_name: name, size: record.size, scope, entity_id: entity }, 201);
}

export function registerTransportHoursRoutes(router: Router): void {
  router
    .get("/transport/ore-conducere/status", (req) => json(statusRows(req)))
    .post("/transport/ore-conducere/recalcul", (req) => {
      const company = companyOf(req);
      // Telemetry adds the driving the trackers saw since the last run.
      const db = store(req.state);
      for (const d of transportStore(req.state).drivers.filter((x) => x.company_id === company && x.is_active)) {
        const h = db.hours.get(d.id) ?? { daily: 0, weekly: 0, biweekly: 0 };
        if (h.daily === 0) continue;
        db.hours.set(d.id, { daily: h.daily + 5, weekly: h.weekly + 5, biweekly: h.biweekly + 5 });
      }
      return json({ recomputed: statusRows(req).length });
    })
    .post("/transport/ore-conducere/manual", manualEntry)
    .get("/transport/tahograf/status", (req) => json(tachoRows(req)))
    .get("/transport/tahograf/fisiere", (req) => {
      const company = companyOf(req);
      return json(store(req.state).downloads.filter((f) => f.company_id === company));
    })
    .get("/transport/tahograf/config", (req) =>
      json({
        instructions: "Configurați în FMC650: Tachograph → Remote download → activ; server HTTPS către endpoint-ul de mai jos, antet X-Tenant-Id și secretul de ingestie.",
        ingest_path: "/api/v1/telematics/tacho/ingest",
        tenant_id: String(companyOf(req)),
        secret_configured: false,
        driver_card_limit_days: CARD_DAYS,
        vehicle_unit_limit_days: VU_DAYS,
      }),
    )
    .post("/transport/tahograf/upload-manual", uploadManual)
    .post("/transport/tahograf/trigger/:id", (req) => {
      companyOf(req);
      return json({ queued: true, entity_id: Number(req.params.id), file_type: req.query.get("file_type") ?? "driver_card" });
    });
}
