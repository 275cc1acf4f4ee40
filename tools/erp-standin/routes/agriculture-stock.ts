import { bodyOf, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { assign, bad, consume, db, findIn, inputsCost, movement, nextId, ofCompany, operationTotal, optionalNumber, paged, parcelName, publicRow, round, type Row } from "./agriculture-store";
import { companyOf } from "./transport-trips";

const INPUT_FIELDS = [
  "name", "category", "unit", "unit_cost", "min_stock", "brand", "batch_lot", "expiry_date", "storage_location", "registration_no", "rating", "physical_form",
  "density_kg_per_l", "supplier_id", "notes", "spec", "variety", "seed_class", "germination_pct", "purity_pct", "moisture_pct", "tgw_g", "seed_treatment",
  "fertilizer_type", "organic_matter_pct", "n_pct", "p_pct", "k_pct", "s_pct", "ca_pct", "mg_pct", "pesticide_type", "formulation_type", "active_substance",
  "active_concentration", "target_pest", "dose_rate", "max_applications", "buffer_zone_m", "phi_days", "rei_hours", "fuel_type",
];
const OPERATION_FIELDS = ["parcel_id", "crop_cycle_id", "operation_type", "status", "planned_date", "done_date", "area_ha", "equipment_id", "operator_name", "labor_cost", "fuel_cost", "notes"];

const inputView = (i: Row) => ({ ...publicRow(i), low_stock: i.min_stock !== null && i.min_stock !== undefined && i.stock_qty < i.min_stock });

function checkInput(i: Row) {
  if (!text(i.name).trim()) throw bad("Numele inputului este obligatoriu.");
  i.unit = i.unit || "kg";
  i.category = i.category || "other";
  optionalNumber(i.unit_cost, "Cost unitar invalid.");
  optionalNumber(i.min_stock, "Stoc minim invalid.");
  if (i.rating !== null && i.rating !== undefined && (!Number.isInteger(i.rating) || i.rating < 1 || i.rating > 5)) throw bad("Ratingul trebuie să fie între 1 și 5.");
  if (i.spec === null || typeof i.spec !== "object") i.spec = {};
}

function positive(value: unknown, detail: string): number {
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) throw bad(detail);
  return value;
}

function receive(req: StandinRequest) {
  const d = db(req);
  const input = findIn(req, d.inputs, req.params.id, "Inputul nu există.");
  const body = bodyOf(req);
  const quantity = positive(body.quantity, "Cantitatea trebuie să fie pozitivă.");
  const price = optionalNumber(body.unit_cost, "Preț invalid.");
  const oldCost = Number(input.unit_cost ?? 0);
  const cost = price ?? oldCost;
  // Weighted average over the stock held and the quantity received.
  const held = Math.max(0, input.stock_qty);
  input.unit_cost = round((held * oldCost + quantity * cost) / (held + quantity), 4);
  input.stock_qty = round(input.stock_qty + quantity, 3);
  if (body.supplier_id !== undefined && body.supplier_id !== null) input.supplier_id = body.supplier_id;
  movement(d, input, { movement_type: "receipt", delta: quantity, unit_cost: cost, total_value: round(quantity * cost), document_ref: text(body.document_ref) || null, batch_lot: text(body.batch_lot) || null, note: text(body.note) || null, ...(body.date ? { time: `${text(body.date)}T12:00:00.000Z` } : {}) });
  return json(inputView(input));
}

function operationDetail(req: StandinRequest, o: Row) {
  return { ...operationView(req)(o), inputs_cost: inputsCost(o), inputs: o.inputs };
}

export function operationView(req: StandinRequest) {
  const d = db(req);
  return ({ inputs: _i, ...o }: Row) => ({ ...publicRow(o as Row), parcel_name: parcelName(d, o.parcel_id), total_cost: operationTotal({ ...(o as Row), inputs: _i }) });
}

function checkOperation(req: StandinRequest, o: Row) {
  const d = db(req);
  o.parcel_id = findIn(req, d.parcels, o.parcel_id, "Parcela nu există.").id;
  if (o.crop_cycle_id !== null && o.crop_cycle_id !== "") {
    const cycle = findIn(req, d.cycles, o.crop_cycle_id, "Campania nu există.");
    if (cycle.parcel_id !== o.parcel_id) throw bad("Campania aleasă este pe altă parcelă.");
    o.crop_cycle_id = cycle.id;
  } else o.crop_cycle_id = null;
  if (o.equipment_id !== null && o.equipment_id !== "") o.equipment_id = findIn(req, d.machines, o.equipment_id, "Utilajul nu există.").id;
  else o.equipment_id = null;
  o.labor_cost = optionalNumber(o.labor_cost, "Cost manoperă invalid.") ?? 0;
  o.fuel_cost = optionalNumber(o.fuel_cost, "Cost combustibil invalid.") ?? 0;
  optionalNumber(o.area_ha, "Suprafață invalidă.");
  o.operation_type = o.operation_type || "other";
  o.status = o.status || "planned";
}

export function registerAgricultureStockRoutes(router: Router): void {
  router
    .get("/agricultura/inputuri", (req) => paged(req, ofCompany(req, db(req).inputs), ["name", "brand", "active_substance"], inputView))
    .post("/agricultura/inputuri", (req) => {
      const body = bodyOf(req);
      const i: Row = { id: 0, company_id: companyOf(req), is_active: true, stock_qty: 0 };
      assign(i, body, INPUT_FIELDS, false);
      checkInput(i);
      i.id = nextId(req);
      const initial = optionalNumber(body.stock_qty, "Stoc inițial invalid.") ?? 0;
      i.stock_qty = initial;
      db(req).inputs.push(i);
      if (initial > 0) movement(db(req), i, { movement_type: "adjustment", delta: initial, unit_cost: i.unit_cost ?? null, total_value: round(initial * Number(i.unit_cost ?? 0)), note: "Stoc inițial" });
      return json(inputView(i), 201);
    })
    .patch("/agricultura/inputuri/:id", (req) => {
      const i = findIn(req, db(req).inputs, req.params.id, "Inputul nu există.");
      const next = { ...i };
      assign(next, bodyOf(req), INPUT_FIELDS, true);
      checkInput(next);
      Object.assign(i, next);
      return json(inputView(i));
    })
    .delete("/agricultura/inputuri/:id", (req) => {
      findIn(req, db(req).inputs, req.params.id, "Inputul nu există.").is_active = false;
      return noContent();
    })
    .post("/agricultura/inputuri/:id/stoc", (req) => {
      const d = db(req);
      const i = findIn(req, d.inputs, req.params.id, "Inputul nu există.");
      const delta = bodyOf(req).delta;
      if (typeof delta !== "number" || !Number.isFinite(delta) || delta === 0) throw bad("Cantitate invalidă.");
      if (i.stock_qty + delta < -1e-9) throw bad(`Stocul nu poate deveni negativ (disponibil ${round(i.stock_qty, 3)} ${i.unit}).`);
      i.stock_qty = round(i.stock_qty + delta, 3);
      movement(d, i, { movement_type: "adjustment", delta, unit_cost: i.unit_cost ?? null, total_value: round(delta * Number(i.unit_cost ?? 0)), note: text(bodyOf(req).note) || null });
      return json(inputView(i));
    })
    .post("/agricultura/inputuri/:id/receptie", receive)
    .post("/agricultura/inputuri/:id/casare", (req) => {
      const d = db(req);
      const i = findIn(req, d.inputs, req.params.id, "Inputul nu există.");
      const quantity = positive(bodyOf(req).quantity, "Cantitatea trebuie să fie pozitivă.");
      if (quantity > i.stock_qty + 1e-9) throw bad(`Stoc insuficient: disponibil ${round(i.stock_qty, 3)} ${i.unit}.`);
      i.stock_qty = round(i.stock_qty - quantity, 3);
      movement(d, i, { movement_type: "writeoff", delta: -quantity, unit_cost: i.unit_cost ?? null, total_value: -round(quantity * Number(i.unit_cost ?? 0)), note: text(bodyOf(req).note) || null });
      return json(inputView(i));
    })
    .get("/agricultura/inputuri/:id/jurnal", (req) => {
      const i = findIn(req, db(req).inputs, req.params.id, "Inputul nu există.");
      const rows = db(req).movements.filter((m) => m.input_id === i.id).reverse();
      return paged(req, rows, [], ({ company_id: _c, input_id: _i, ...m }) => m);
    })
    .get("/agricultura/lucrari", (req) => {
      const rows = [...ofCompany(req, db(req).operations)].sort((a, b) => String(b.done_date ?? b.planned_date ?? "").localeCompare(String(a.done_date ?? a.planned_date ?? "")));
      return paged(req, rows, [], operationView(req));
    })
    .get("/agricultura/lucrari/:id", (req) => json(operationDetail(req, findIn(req, db(req).operations, req.params.id, "Lucrarea nu există."))))
    .post("/agricultura/lucrari", (req) => {
      const o: Row = { id: 0, company_id: companyOf(req), inputs: [] };
      assign(o, bodyOf(req), OPERATION_FIELDS, false);
      checkOperation(req, o);
      o.id = nextId(req);
      db(req).operations.push(o);
      return json(operationDetail(req, o), 201);
    })
    .patch("/agricultura/lucrari/:id", (req) => {
      const o = findIn(req, db(req).operations, req.params.id, "Lucrarea nu există.");
      const next = { ...o };
      assign(next, bodyOf(req), OPERATION_FIELDS, true);
      checkOperation(req, next);
      Object.assign(o, next);
      return json(operationDetail(req, o));
    })
    .delete("/agricultura/lucrari/:id", (req) => {
      const d = db(req);
      const o = findIn(req, d.operations, req.params.id, "Lucrarea nu există.");
      // The consumed inputs go back to the stock.
      for (const line of o.inputs as Row[]) {
        const input = d.inputs.find((i) => i.id === line.agri_input_id);
        if (!input) continue;
        input.stock_qty = round(input.stock_qty + line.quantity, 3);
        movement(d, input, { movement_type: "return", delta: line.quantity, unit_cost: line.unit_cost_snapshot, total_value: line.total_cost, parcel_name: parcelName(d, o.parcel_id) });
      }
      d.operations = d.operations.filter((x) => x !== o);
      return noContent();
    })
    .post("/agricultura/lucrari/:id/inputuri", (req) => {
      const d = db(req);
      const o = findIn(req, d.operations, req.params.id, "Lucrarea nu există.");
      const body = bodyOf(req);
      const input = findIn(req, d.inputs, body.agri_input_id, "Inputul nu există.");
      consume(d, o, input, positive(body.quantity, "Cantitatea trebuie să fie pozitivă."));
      return json(operationDetail(req, o));
    })
    .delete("/agricultura/lucrari/:id/inputuri/:line", (req) => {
      const d = db(req);
      const o = findIn(req, d.operations, req.params.id, "Lucrarea nu există.");
      const line = (o.inputs as Row[]).find((l) => l.id === Number(req.params.line));
      if (!line) throw bad("Linia de consum nu există.");
      const input = d.inputs.find((i) => i.id === line.agri_input_id);
      if (input) {
        input.stock_qty = round(input.stock_qty + line.quantity, 3);
        movement(d, input, { movement_type: "return", delta: line.quantity, unit_cost: line.unit_cost_snapshot, total_value: line.total_cost, parcel_name: parcelName(d, o.parcel_id) });
      }
      o.inputs = (o.inputs as Row[]).filter((l) => l !== line);
      return json(operationDetail(req, o));
    });
}
