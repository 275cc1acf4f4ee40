import { bodyOf, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { assign, bad, cropOf, db, findIn, inputsCost, nextId, ofCompany, optionalNumber, paged, parcelName, publicRow, round, type Row } from "./agriculture-store";
import { companyOf } from "./transport-trips";

const CROP_FIELDS = ["name", "variety", "category", "unit", "notes"];
const CYCLE_FIELDS = ["parcel_id", "crop_id", "season_year", "status", "bbch_stage", "area_ha", "sowing_date", "expected_harvest_date", "harvest_date", "expected_yield_kg", "actual_yield_kg", "notes"];

export function cycleView(req: StandinRequest) {
  const d = db(req);
  return (c: Row) => ({ ...publicRow(c), parcel_name: parcelName(d, c.parcel_id), crop_name: cropOf(d, c.crop_id)?.name ?? "" });
}

function checkCycle(req: StandinRequest, c: Row) {
  const d = db(req);
  c.parcel_id = findIn(req, d.parcels, c.parcel_id, "Parcela nu există.").id;
  c.crop_id = findIn(req, d.crops, c.crop_id, "Cultura nu există.").id;
  if (!Number.isInteger(c.season_year) || c.season_year < 1900 || c.season_year > 2200) throw bad("An agricol invalid.");
  if (c.bbch_stage !== null && (!Number.isInteger(c.bbch_stage) || c.bbch_stage < 0 || c.bbch_stage > 99)) throw bad("Stadiul BBCH trebuie să fie între 0 și 99.");
  for (const f of ["area_ha", "expected_yield_kg", "actual_yield_kg"]) optionalNumber(c[f], "Valoare invalidă.");
  c.status = c.status || "planned";
}

/** The campaign's costs, as the service sums its operations. */
function cycleDetail(req: StandinRequest, c: Row) {
  const ops = ofCompany(req, db(req).operations).filter((o) => o.crop_cycle_id === c.id);
  const laborFuel = round(ops.reduce((s, o) => s + Number(o.labor_cost ?? 0) + Number(o.fuel_cost ?? 0), 0));
  const inputs = round(ops.reduce((s, o) => s + inputsCost(o), 0));
  const total = round(laborFuel + inputs);
  return {
    cycle: cycleView(req)(c),
    labor_fuel_cost: laborFuel,
    inputs_cost: inputs,
    total_cost: total,
    cost_per_ha: c.area_ha ? round(total / c.area_ha) : null,
    operations_count: ops.length,
    operations: ops.map((o) => ({ id: o.id, operation_type: o.operation_type, date: o.done_date ?? o.planned_date ?? null, status: o.status, total_cost: round(Number(o.labor_cost ?? 0) + Number(o.fuel_cost ?? 0) + inputsCost(o)) })),
  };
}

export { cycleDetail };

export function registerAgricultureCropRoutes(router: Router): void {
  router
    .get("/agricultura/culturi", (req) => paged(req, ofCompany(req, db(req).crops), ["name", "variety"], publicRow))
    .post("/agricultura/culturi", (req) => {
      const crop: Row = { id: 0, company_id: companyOf(req), is_active: true };
      assign(crop, bodyOf(req), CROP_FIELDS, false);
      if (!text(crop.name).trim()) throw bad("Numele culturii este obligatoriu.");
      crop.unit = crop.unit || "kg";
      crop.category = crop.category || "other";
      crop.id = nextId(req);
      db(req).crops.push(crop);
      return json(publicRow(crop), 201);
    })
    .patch("/agricultura/culturi/:id", (req) => {
      const crop = findIn(req, db(req).crops, req.params.id, "Cultura nu există.");
      const next = { ...crop };
      assign(next, bodyOf(req), CROP_FIELDS, true);
      if (!text(next.name).trim()) throw bad("Numele culturii este obligatoriu.");
      Object.assign(crop, next);
      return json(publicRow(crop));
    })
    .delete("/agricultura/culturi/:id", (req) => {
      findIn(req, db(req).crops, req.params.id, "Cultura nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/campanii", (req) => {
      const parcel = req.query.get("parcel_id");
      const rows = ofCompany(req, db(req).cycles).filter((c) => !parcel || String(c.parcel_id) === parcel);
      return paged(req, rows, [], cycleView(req));
    })
    .get("/agricultura/campanii/:id/detaliu", (req) => json(cycleDetail(req, findIn(req, db(req).cycles, req.params.id, "Campania nu există."))))
    .post("/agricultura/campanii", (req) => {
      const c: Row = { id: 0, company_id: companyOf(req) };
      assign(c, bodyOf(req), CYCLE_FIELDS, false);
      checkCycle(req, c);
      c.id = nextId(req);
      db(req).cycles.push(c);
      return json(cycleView(req)(c), 201);
    })
    .patch("/agricultura/campanii/:id", (req) => {
      const c = findIn(req, db(req).cycles, req.params.id, "Campania nu există.");
      const next = { ...c };
      assign(next, bodyOf(req), CYCLE_FIELDS, true);
      checkCycle(req, next);
      Object.assign(c, next);
      return json(cycleView(req)(c));
    })
    .delete("/agricultura/campanii/:id", (req) => {
      const c = findIn(req, db(req).cycles, req.params.id, "Campania nu există.");
      const d = db(req);
      d.cycles = d.cycles.filter((x) => x !== c);
      for (const o of d.operations) if (o.crop_cycle_id === c.id) o.crop_cycle_id = null;
      return noContent();
    });
}
