import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

export type SeriesRecord = {
  id: number;
  company_id: number;
  document_type: string;
  code: string;
  number_prefix: string;
  next_number: number;
  number_padding: number;
  is_default: boolean;
  is_active: boolean;
};

const TYPES = ["invoice", "proforma", "receipt", "delivery_note", "offer", "contract"];

function row(id: number, company_id: number, document_type: string, code: string, fields: Partial<SeriesRecord> = {}): SeriesRecord {
  return { id, company_id, document_type, code, number_prefix: "", next_number: 1, number_padding: 4, is_default: true, is_active: true, ...fields };
}

const store = defineSlice("series", () => ({
  nextId: 20,
  rows: [
    row(1, 1, "invoice", "FCT", { next_number: 43 }),
    row(2, 1, "invoice", "FCB", { is_default: false }),
    row(3, 1, "proforma", "PRF", { next_number: 8 }),
    row(4, 1, "delivery_note", "AVZ", { number_padding: 3 }),
    // A kind whose only series is switched off.
    row(5, 1, "receipt", "CHT", { is_active: false }),
    row(6, 2, "invoice", "AGR", { next_number: 1 }),
  ],
}));

export function seriesOfCompany(req: StandinRequest): SeriesRecord[] {
  const company = requireCompany(requireAuth(req));
  return store(req.state).rows.filter((s) => s.company_id === company.id);
}

export function findSeries(req: StandinRequest, id: number): SeriesRecord {
  const found = seriesOfCompany(req).find((s) => s.id === id);
  if (!found) throw new HttpError(404, "Seria nu a fost găsită.", "not_found");
  return found;
}

/** [prefix-]code-number, the number zero-filled to the series' padding. */
export function formatSeriesNumber(series: SeriesRecord, number: number): string {
  return `${series.number_prefix ? `${series.number_prefix}-` : ""}${series.code}-${String(number).padStart(series.number_padding, "0")}`;
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function checkFields(b: Record<string, unknown>): void {
  if (b.code !== undefined && (typeof b.code !== "string" || !b.code.trim())) throw bad("Completează codul seriei.");
  if (b.next_number !== undefined && !(Number.isInteger(b.next_number) && (b.next_number as number) >= 1)) throw bad("Următorul număr trebuie să fie ≥ 1.");
  if (b.number_padding !== undefined && !(Number.isInteger(b.number_padding) && (b.number_padding as number) >= 1 && (b.number_padding as number) <= 10)) {
    throw bad("Padding-ul trebuie să fie între 1 și 10.");
  }
  if (b.number_prefix !== undefined && b.number_prefix !== null && typeof b.number_prefix !== "string") throw bad("Prefix invalid.");
}

/** One default per kind: making one the default takes it from the others. */
function makeDefault(rows: SeriesRecord[], chosen: SeriesRecord): void {
  for (const s of rows) if (s.document_type === chosen.document_type && s !== chosen) s.is_default = false;
  chosen.is_default = true;
}

function list(req: StandinRequest): Reply {
  const type = req.query.get("document_type");
  const rows = seriesOfCompany(req).filter((s) => !type || s.document_type === type);
  return json(rows.map(({ company_id: _c, ...s }) => s));
}

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const b = bodyOf(req);
  if (!TYPES.includes(String(b.document_type))) throw bad("Tip de document necunoscut.");
  checkFields(b);
  if (typeof b.code !== "string") throw bad("Completează codul seriei.");
  const db = store(req.state);
  const code = b.code.trim().toUpperCase();
  if (db.rows.some((s) => s.company_id === company.id && s.document_type === b.document_type && s.code === code)) {
    throw new HttpError(409, `Seria ${code} există deja.`, "conflict");
  }
  const series = row(db.nextId++, company.id, String(b.document_type), code, {
    number_prefix: typeof b.number_prefix === "string" ? b.number_prefix.trim() : "",
    next_number: (b.next_number as number) ?? 1,
    number_padding: (b.number_padding as number) ?? 4,
    is_default: false,
  });
  db.rows.push(series);
  if (b.is_default === true) makeDefault(db.rows, series);
  return json(series, 201);
}

function update(req: StandinRequest): Reply {
  const series = findSeries(req, Number(req.params.id));
  const b = bodyOf(req);
  checkFields(b);
  if (typeof b.code === "string") series.code = b.code.trim().toUpperCase();
  if (b.number_prefix !== undefined) series.number_prefix = typeof b.number_prefix === "string" ? b.number_prefix.trim() : "";
  if (b.next_number !== undefined) series.next_number = b.next_number as number;
  if (b.number_padding !== undefined) series.number_padding = b.number_padding as number;
  if (typeof b.is_active === "boolean") series.is_active = b.is_active;
  if (b.is_default === true) makeDefault(store(req.state).rows, series);
  return json(series);
}

function remove(req: StandinRequest): Reply {
  const series = findSeries(req, Number(req.params.id));
  const db = store(req.state);
  db.rows = db.rows.filter((s) => s !== series);
  return json({ message: `Seria ${series.code} a fost ștearsă.` });
}

export function registerSeriesRoutes(router: Router): void {
  router.get("/serii", list).post("/serii", create).patch("/serii/:id", update).delete("/serii/:id", remove);
}
