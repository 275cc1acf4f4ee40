import { accounts } from "../accounts/store";
import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { cycleDetail } from "./agriculture-crops";
import { assign, bad, cropOf, day, db, findIn, inputsCost, nextId, notFound, ofCompany, operationTotal, paged, parcelName, publicRow, round, treatments, type AgriDb, type Row } from "./agriculture-store";
import { companyOf } from "./transport-trips";

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Loose = Record<string, any>;

const LOT_FIELDS = ["crop_cycle_id", "code", "harvest_date", "quantity_kg", "unit", "storage", "status", "notes"];

function season(req: StandinRequest): (cycleId: unknown) => boolean {
  const raw = req.query.get("season_year");
  if (raw === null) return () => true;
  const year = Number(raw);
  if (!Number.isInteger(year)) throw bad("An invalid.");
  const cycles = db(req).cycles;
  return (cycleId) => cycles.find((c) => c.id === cycleId)?.season_year === year;
}

function dashboard(req: StandinRequest) {
  const d = db(req);
  const parcels = ofCompany(req, d.parcels).filter((p) => p.is_active);
  const ops = ofCompany(req, d.operations);
  return json({
    parcels_count: parcels.length,
    total_area_ha: round(parcels.reduce((s, p) => s + Number(p.area_ha ?? 0), 0), 4),
    active_cycles: ofCompany(req, d.cycles).filter((c) => ["planned", "sown", "growing"].includes(c.status)).length,
    operations_planned: ops.filter((o) => o.status === "planned" || o.status === "in_progress").length,
    operations_done: ops.filter((o) => o.status === "done").length,
    low_stock_inputs: ofCompany(req, d.inputs).filter((i) => i.is_active && i.min_stock !== null && i.min_stock !== undefined && i.stock_qty < i.min_stock).length,
    total_cost: round(ops.reduce((s, o) => s + operationTotal(o), 0)),
    total_input_cost: round(ops.reduce((s, o) => s + inputsCost(o), 0)),
  });
}

function cycleCosts(req: StandinRequest) {
  const inSeason = season(req);
  return json(
    ofCompany(req, db(req).cycles)
      .filter((c) => inSeason(c.id))
      .map((c) => {
        const detail = cycleDetail(req, c);
        return { cycle_id: c.id, crop_name: detail.cycle.crop_name, parcel_name: detail.cycle.parcel_name, season_year: c.season_year, area_ha: c.area_ha, operations_count: detail.operations_count, total_cost: detail.total_cost, cost_per_ha: detail.cost_per_ha, actual_yield_kg: c.actual_yield_kg };
      })
      .sort((a, b) => b.season_year - a.season_year),
  );
}

function seasonOps(req: StandinRequest) {
  const inSeason = season(req);
  const filtered = req.query.get("season_year") !== null;
  return ofCompany(req, db(req).operations).filter((o) => !filtered || inSeason(o.crop_cycle_id));
}

function inputsByParcel(req: StandinRequest) {
  const d = db(req);
  const byParcel = new Map<number, Loose>();
  for (const o of seasonOps(req)) {
    for (const line of o.inputs as Row[]) {
      const input = d.inputs.find((i) => i.id === line.agri_input_id);
      const block = byParcel.get(o.parcel_id) ?? { parcel_id: o.parcel_id, parcel_name: parcelName(d, o.parcel_id), total_cost: 0, lines: [] };
      block.total_cost = round(block.total_cost + line.total_cost);
      block.lines.push({ input_name: line.agri_input_name, category: input?.category ?? "other", quantity: line.quantity, unit: input?.unit ?? "", cost: line.total_cost });
      byParcel.set(o.parcel_id, block);
    }
  }
  return json([...byParcel.values()]);
}

function treatmentRegister(req: StandinRequest) {
  const d = db(req);
  return json(
    treatments(d, seasonOps(req)).map((t) => ({
      date: t.date,
      parcel_name: parcelName(d, t.op.parcel_id),
      crop_name: cropOf(d, d.cycles.find((c) => c.id === t.op.crop_cycle_id)?.crop_id)?.name ?? null,
      product: t.input.name,
      active_substance: t.input.active_substance ?? null,
      dose: t.line.quantity,
      unit: t.input.unit,
      phi_days: t.phi_days,
      harvest_safe_date: t.harvest_safe_date,
      operator: t.op.operator_name || null,
    })),
  );
}

/** Nutrients applied: kilograms of each fertiliser line times its N, P₂O₅ and K₂O percentages. */
function npkByParcel(req: StandinRequest) {
  const d = db(req);
  const rows = new Map<number, Loose>();
  for (const o of seasonOps(req)) {
    for (const line of o.inputs as Row[]) {
      const input = d.inputs.find((i) => i.id === line.agri_input_id);
      if (input?.category !== "fertilizer" || ![input.n_pct, input.p_pct, input.k_pct].some((v) => Number(v) > 0)) continue;
      const parcel = d.parcels.find((p) => p.id === o.parcel_id);
      const row = rows.get(o.parcel_id) ?? { parcel_name: parcel?.name ?? "", area_ha: parcel?.area_ha ?? null, n_kg: 0, p_kg: 0, k_kg: 0 };
      const kg = input.unit === "t" ? line.quantity * 1000 : line.quantity;
      row.n_kg += (kg * Number(input.n_pct ?? 0)) / 100;
      row.p_kg += (kg * Number(input.p_pct ?? 0)) / 100;
      row.k_kg += (kg * Number(input.k_pct ?? 0)) / 100;
      rows.set(o.parcel_id, row);
    }
  }
  return json(
    [...rows.values()].map((r) => {
      const per = (kg: number) => (r.area_ha ? round(kg / r.area_ha, 2) : null);
      return { ...r, n_kg: round(r.n_kg, 2), p_kg: round(r.p_kg, 2), k_kg: round(r.k_kg, 2), n_per_ha: per(r.n_kg), p_per_ha: per(r.p_kg), k_per_ha: per(r.k_kg) };
    }),
  );
}

/** A fixed week of weather per parcel, drawn from its coordinates so it stays the same between calls. */
function forecastOf(p: Row) {
  const seed = Math.round((p.centroid_lat + p.centroid_lon) * 100) % 7;
  const days = Array.from({ length: 7 }, (_v, i) => {
    const k = (i + seed) % 7;
    return { date: day(i), t_min: [-2, 1, 4, 6, 3, 0.5, 5][k], t_max: [6, 9, 13, 15, 11, 8, 14][k], precip_mm: [0, 0.4, 7.5, 2.1, 0, 0, 12][k], wind_max: [12, 18, 34, 22, 9, 14, 41][k], et0: i === 6 ? null : [0.8, 1.1, 1.6, 1.9, 1.2, 0.9, 1.5][k] };
  });
  const alerts: Loose[] = [];
  if (days.some((x) => x.t_min !== null && x.t_min <= 0)) alerts.push({ level: "danger", message: "Risc de îngheț: protejați culturile sensibile." });
  if (days.some((x) => (x.wind_max ?? 0) >= 40)) alerts.push({ level: "warning", message: "Vânt puternic: amânați erbicidarea." });
  if (days.some((x) => (x.precip_mm ?? 0) >= 5)) alerts.push({ level: "info", message: "Ploi însemnate în următoarele zile." });
  return { alerts, days };
}

function satelliteOn(req: StandinRequest, d: AgriDb) {
  return d.satellite.has(companyOf(req));
}

function series(req: StandinRequest) {
  const d = db(req);
  if (!satelliteOn(req, d)) throw new HttpError(503, "Monitorizarea satelitară nu este configurată.", "not_configured");
  const parcel = findIn(req, d.parcels, req.query.get("parcel_id"), "Parcela nu există.");
  if (!parcel.boundary) throw bad("Parcela nu are contur desenat.");
  const index = req.query.get("index") === "ndre" ? "ndre" : "ndvi";
  const months = Math.max(1, Math.min(36, Number(req.query.get("months") ?? 6) || 6));
  const points: Loose[] = [];
  for (let offset = -months * 30; offset <= 0; offset += 10) {
    // Every third scene is cloudy and left out.
    if (Math.abs(offset / 10) % 3 === 2) continue;
    const wave = 0.45 + 0.3 * Math.sin(((offset + parcel.id * 20) / 365) * 2 * Math.PI);
    points.push({ date: day(offset), mean: round(index === "ndre" ? wave * 0.6 : wave, 3) });
  }
  return json({ parcel_name: parcel.name, points });
}

function lotView(req: StandinRequest) {
  const d = db(req);
  return (l: Row) => {
    const c = d.cycles.find((x) => x.id === l.crop_cycle_id);
    return { ...publicRow(l), crop_name: cropOf(d, c?.crop_id)?.name ?? "", parcel_name: parcelName(d, c?.parcel_id), season_year: c?.season_year ?? null };
  };
}

function checkLot(req: StandinRequest, l: Row) {
  l.crop_cycle_id = findIn(req, db(req).cycles, l.crop_cycle_id, "Campania nu există.").id;
  if (!text(l.code).trim()) throw bad("Codul lotului este obligatoriu.");
  if (ofCompany(req, db(req).lots).some((x) => x.id !== l.id && x.code === l.code)) throw new HttpError(409, `Lotul ${l.code} există deja.`, "conflict");
  l.unit = l.unit || "kg";
  l.status = l.status || "in_storage";
}

/** The passport of a lot: origin, crop journal and whether every treatment kept its pre-harvest interval. */
function passportOf(req: StandinRequest, d: AgriDb, lot: Row) {
  const c = d.cycles.find((x) => x.id === lot.crop_cycle_id);
  const parcel = d.parcels.find((p) => p.id === c?.parcel_id);
  const crop = cropOf(d, c?.crop_id);
  const ops = d.operations.filter((o) => o.crop_cycle_id === c?.id).sort((a, b) => String(a.done_date ?? a.planned_date ?? "").localeCompare(String(b.done_date ?? b.planned_date ?? "")));
  const harvest = lot.harvest_date ?? c?.harvest_date ?? null;
  const treated = treatments(d, ops);
  const limit = harvest ?? day(0);
  const company = accounts(req.state).companies.find((x) => x.id === lot.company_id);
  return {
    crop_name: crop?.name ?? "",
    variety: crop?.variety || null,
    lot_code: lot.code,
    company_name: company?.name ?? "",
    treatments_ok: treated.every((t) => !t.harvest_safe_date || t.harvest_safe_date <= limit),
    parcel_name: parcel?.name ?? "",
    area_ha: c?.area_ha ?? parcel?.area_ha ?? 0,
    farm_name: d.farms.find((f) => f.id === parcel?.farm_id)?.name ?? null,
    locality: parcel?.locality || null,
    county: parcel?.county || null,
    sowing_date: c?.sowing_date ?? null,
    harvest_date: harvest,
    quantity_kg: lot.quantity_kg,
    unit: lot.unit,
    centroid_lat: parcel?.centroid_lat ?? null,
    centroid_lon: parcel?.centroid_lon ?? null,
    operations: ops.map((o) => {
      const t = treated.find((x) => x.op === o);
      return { date: o.done_date ?? o.planned_date ?? null, operation_type: o.operation_type, is_treatment: Boolean(t), product: t?.input.name ?? null, active_substance: t?.input.active_substance ?? null, phi_days: t?.phi_days ?? null, harvest_safe_date: t?.harvest_safe_date ?? null };
    }),
  };
}

export function registerAgricultureReportRoutes(router: Router): void {
  router
    .get("/agricultura/rapoarte/dashboard", dashboard)
    .get("/agricultura/rapoarte/costuri-campanii", cycleCosts)
    .get("/agricultura/rapoarte/inputuri-pe-parcela", inputsByParcel)
    .get("/agricultura/rapoarte/registru-tratamente", treatmentRegister)
    .get("/agricultura/rapoarte/npk-pe-parcela", npkByParcel)
    .get("/agricultura/meteo/prognoza", (req) => {
      const parcel = findIn(req, db(req).parcels, req.query.get("parcel_id"), "Parcela nu există.");
      if (parcel.centroid_lat === null || parcel.centroid_lon === null) throw bad("Parcela nu are coordonate.");
      return json(forecastOf(parcel));
    })
    .get("/agricultura/meteo/alerte", (req) =>
      json(
        ofCompany(req, db(req).parcels)
          .filter((p) => p.is_active && p.centroid_lat !== null && p.centroid_lon !== null)
          .map((p) => ({ parcel_id: p.id, parcel_name: p.name, alerts: forecastOf(p).alerts.filter((a) => a.level === "danger" || a.level === "warning") }))
          .filter((row) => row.alerts.length),
      ),
    )
    .get("/agricultura/satelit/status", (req) => json({ configured: satelliteOn(req, db(req)) }))
    .get("/agricultura/satelit/serie", series)
    .get("/agricultura/loturi", (req) => paged(req, ofCompany(req, db(req).lots).map(lotView(req)) as unknown as Row[], ["code", "crop_name", "parcel_name"]))
    .post("/agricultura/loturi", (req) => {
      const l: Row = { id: 0, company_id: companyOf(req), is_active: true };
      assign(l, bodyOf(req), LOT_FIELDS, false);
      l.code = text(l.code).trim();
      checkLot(req, l);
      l.id = nextId(req);
      l.public_token = `lot-${l.id}-${Math.random().toString(36).slice(2, 10)}`;
      db(req).lots.push(l);
      return json(lotView(req)(l), 201);
    })
    .patch("/agricultura/loturi/:id", (req) => {
      const l = findIn(req, db(req).lots, req.params.id, "Lotul nu există.");
      const next = { ...l };
      assign(next, bodyOf(req), LOT_FIELDS, true);
      next.code = text(next.code).trim();
      checkLot(req, next);
      Object.assign(l, next);
      return json(lotView(req)(l));
    })
    .delete("/agricultura/loturi/:id", (req) => {
      findIn(req, db(req).lots, req.params.id, "Lotul nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/loturi/:id/pasaport", (req) => json(passportOf(req, db(req), findIn(req, db(req).lots, req.params.id, "Lotul nu există."))))
    .get("/agricultura/trasabilitate-public/:token", (req) => {
      const d = db(req);
      const lot = d.lots.find((l) => l.public_token === req.params.token && l.is_active);
      if (!lot) throw notFound("Pașaportul nu există.");
      return json(passportOf(req, d, lot));
    });
}

