import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import { today } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";

type GoodsLine = { nc_code: string; product_name: string; quantity: number; unit: string; unit_value: number; weight_kg: number };

export type ETransportRecord = {
  id: number;
  company_id: number;
  internal_number: string;
  uit_code: string;
  operation_type: string;
  transport_date: string;
  estimated_arrival_date: string | null;
  pickup_address: string;
  delivery_address: string;
  pickup_country: string;
  delivery_country: string;
  vehicle_plate: string;
  trailer_plate: string;
  driver_name: string;
  driver_cnp: string;
  goods_currency: string;
  goods: GoodsLine[];
  status: string;
  /** When the imitated ANAF answers a pending declaration. */
  answer_at: number | null;
};

const OPERATIONS = ["domestic", "intra_eu_out", "intra_eu_in", "import", "export", "other"];
/** ANAF's imitated answer: a UIT a few seconds after the submit, read on the next look. */
const ANAF_DELAY_MS = 3_000;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

const line = (product_name: string, weight_kg: number, quantity = 1, unit_value = 0): GoodsLine => ({ nc_code: "", product_name, quantity, unit: "buc", unit_value, weight_kg });

function record(id: number, company_id: number, fields: Partial<ETransportRecord>): ETransportRecord {
  return {
    id,
    company_id,
    internal_number: `ETR-${String(id).padStart(4, "0")}`,
    uit_code: "",
    operation_type: "domestic",
    transport_date: today(),
    estimated_arrival_date: null,
    pickup_address: "",
    delivery_address: "",
    pickup_country: "RO",
    delivery_country: "RO",
    vehicle_plate: "",
    trailer_plate: "",
    driver_name: "",
    driver_cnp: "",
    goods_currency: "RON",
    goods: [],
    status: "draft",
    answer_at: null,
    ...fields,
  };
}

const store = defineSlice("etransport", () => ({
  nextId: 3,
  rows: [
    record(1, 1, { uit_code: "7K2M9P4Q8R1T5W3X", vehicle_plate: "B 101 DMC", status: "submitted", goods: [line("Ciment Portland 40 kg", 1250.6, 30, 32)], pickup_address: "București, Str. Exemplului 10", delivery_address: "Ploiești, Bd. Republicii 5" }),
    record(2, 1, { vehicle_plate: "B 202 DMC", driver_name: "Vasile Marin", goods: [line("Oțel beton", 2400, 4, 1800)], pickup_address: "București", delivery_address: "Cluj-Napoca" }),
  ],
}));

/** The imitated ANAF: a pending declaration whose answer is due gets its UIT. */
function advance(r: ETransportRecord): void {
  if (r.status === "pending" && r.answer_at !== null && Date.now() >= r.answer_at) {
    r.status = "submitted";
    r.uit_code = randomBytes(12).toString("base64").replace(/[^A-Z0-9]/gi, "").toUpperCase().slice(0, 16).padEnd(16, "7");
    r.answer_at = null;
  }
}

export function eTransportOf(req: StandinRequest): ETransportRecord[] {
  const company = requireCompany(requireAuth(req)).id;
  const rows = store(req.state).rows.filter((r) => r.company_id === company);
  rows.forEach(advance);
  return rows;
}

function find(req: StandinRequest): ETransportRecord {
  const found = eTransportOf(req).find((r) => String(r.id) === req.params.id);
  if (!found) throw new HttpError(404, "Declarația nu a fost găsită.", "not_found");
  return found;
}

const weight = (r: ETransportRecord) => r.goods.reduce((s, g) => s + g.weight_kg, 0).toFixed(3);

const view = ({ company_id: _c, answer_at: _a, ...r }: ETransportRecord) => ({ ...r, uit_code: r.uit_code || null, goods_weight_kg: weight({ ...r } as ETransportRecord) });

function list(req: StandinRequest): Reply {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const status = req.query.get("status");
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 200);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = eTransportOf(req)
    .filter((r) => (!status || r.status === status) && (!q || [r.internal_number, r.uit_code, r.vehicle_plate, r.driver_name].some((v) => v.toLowerCase().includes(q))))
    .sort((a, b) => b.id - a.id);
  return json({ items: rows.slice(offset, offset + limit).map(view), count: rows.length });
}

function num(value: unknown, name: string, min = 0): number {
  const n = Number(value ?? 0);
  if (!Number.isFinite(n) || n < min) throw bad(`Câmpul ${name} este invalid.`);
  return n;
}

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const b = bodyOf(req);
  const operation = text(b.operation_type);
  if (!OPERATIONS.includes(operation)) throw bad("Tipul operațiunii este invalid.");
  const date = text(b.transport_date);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) throw bad("Data transportului este obligatorie.");
  const plate = text(b.vehicle_plate).trim().toUpperCase();
  if (!plate) throw bad("Numărul vehiculului este obligatoriu.");
  if (!Array.isArray(b.goods) || b.goods.length === 0) throw bad("Adaugă cel puțin un bun transportat.");
  const goods = b.goods.map((raw, i) => {
    const g = (raw ?? {}) as Record<string, unknown>;
    const name = text(g.product_name).trim();
    if (!name) throw bad(`Linia ${i + 1}: denumirea produsului este obligatorie.`);
    return { nc_code: text(g.nc_code).trim(), product_name: name, quantity: num(g.quantity, "Qty"), unit: text(g.unit) || "buc", unit_value: num(g.unit_value, "Val/unitate"), weight_kg: num(g.weight_kg, "Kg") };
  });
  const db = store(req.state);
  const r = record(db.nextId++, company, {
    operation_type: operation,
    transport_date: date,
    estimated_arrival_date: text(b.estimated_arrival_date) || null,
    pickup_address: text(b.pickup_address).trim(),
    delivery_address: text(b.delivery_address).trim(),
    pickup_country: text(b.pickup_country) || "RO",
    delivery_country: text(b.delivery_country) || "RO",
    vehicle_plate: plate,
    trailer_plate: text(b.trailer_plate).trim().toUpperCase(),
    driver_name: text(b.driver_name).trim(),
    driver_cnp: text(b.driver_cnp).trim(),
    goods_currency: text(b.goods_currency) || "RON",
    goods,
  });
  db.rows.push(r);
  return json(view(r), 201);
}

export function registerETransportRoutes(router: Router): void {
  router
    .get("/etransport", list)
    .post("/etransport", create)
    .get("/etransport/:id", (req) => json(view(find(req))))
    .get("/etransport/:id/valideaza", (req) => {
      const r = find(req);
      const errors = [!r.vehicle_plate && "Lipsește numărul vehiculului.", r.goods.length === 0 && "Lipsesc bunurile."].filter(Boolean);
      return json({ valid: errors.length === 0, errors });
    })
    .post("/etransport/:id/submit", (req) => {
      const r = find(req);
      if (r.status !== "draft") throw new HttpError(409, "Doar o declarație în ciornă poate fi trimisă.", "conflict");
      r.status = "pending";
      r.answer_at = Date.now() + ANAF_DELAY_MS;
      return json({ message: `Declarația ${r.internal_number} a fost trimisă la ANAF. UIT-ul apare în listă după răspuns.` });
    })
    .delete("/etransport/:id", (req) => {
      const r = find(req);
      if (r.status !== "draft") throw new HttpError(409, "Doar o declarație în ciornă poate fi anulată.", "conflict");
      r.status = "cancelled";
      return json(view(r));
    });
}
