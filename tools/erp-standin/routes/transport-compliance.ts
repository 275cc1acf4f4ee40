import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, money } from "./transport-trips";

export type ComplianceRecord = {
  id: number;
  company_id: number;
  compliance_type: string;
  vehicle_id: number | null;
  driver_id: number | null;
  valid_until: string;
  document_ref: string;
  cost: string;
};

const DAY_MS = 86_400_000;
export const todayIso = () => new Date().toISOString().slice(0, 10);
export const dayOffset = (days: number) => new Date(Date.now() + days * DAY_MS).toISOString().slice(0, 10);

export function daysLeft(validUntil: string): number {
  return Math.round((Date.parse(`${validUntil}T00:00:00Z`) - Date.parse(`${todayIso()}T00:00:00Z`)) / DAY_MS);
}

export const COMPLIANCE_LABELS: Record<string, string> = {
  itp: "ITP",
  rca: "RCA",
  rovinieta: "Rovinietă (RO)",
  tahograf_calib: "Calibrare tahograf",
  casco: "CASCO",
  cmr_insurance: "Asigurare CMR",
  adr_vehicle: "ADR vehicul",
  copie_conforma: "Copie conformă",
  permis: "Permis conducere",
  cpc: "Atestat CPC",
  tacho_card: "Card tahograf",
  medical: "Aviz medical",
  psiho: "Aviz psihologic",
  adr_driver: "ADR șofer",
  licenta: "Licență comunitară",
  vignette_eu: "Vignetă EU",
  toll_eets: "Taxă drum / EETS",
};

// Vehicle 1 carries documents on both sides of the 30-day warning line.
export const complianceStore = defineSlice("transport-compliance", () => {
  const doc = (id: number, compliance_type: string, vehicle_id: number | null, days: number, cost: string, document_ref = ""): ComplianceRecord => ({
    id,
    company_id: 1,
    compliance_type,
    vehicle_id,
    driver_id: null,
    valid_until: dayOffset(days),
    document_ref,
    cost,
  });
  return {
    docs: [doc(1, "itp", 1, -1, "250.00", "ITP-2025-118"), doc(2, "rca", 1, 0, "3200.00", "RCA-77812"), doc(3, "rovinieta", 1, 30, "540.00"), doc(4, "casco", 1, 31, "6100.00"), doc(5, "itp", 2, 120, "250.00")],
    nextId: 100,
  };
});

export function complianceRow(d: ComplianceRecord) {
  return { id: d.id, compliance_type: d.compliance_type, vehicle_id: d.vehicle_id, driver_id: d.driver_id, valid_until: d.valid_until, document_ref: d.document_ref, cost: d.cost, days_left: daysLeft(d.valid_until) };
}

export function vehicleDocs(req: StandinRequest, vehicleId: number) {
  const company = companyOf(req);
  return complianceStore(req.state).docs.filter((d) => d.company_id === company && d.vehicle_id === vehicleId);
}

/** Adds a document to the register: the drawer's own entries and every tax or vignette bought through the platform. */
export function registerDocument(req: StandinRequest, doc: Omit<ComplianceRecord, "id">): ComplianceRecord {
  const db = complianceStore(req.state);
  const record: ComplianceRecord = { id: db.nextId++, ...doc };
  db.docs.push(record);
  return record;
}

function addDocument(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const type = text(body.compliance_type);
  if (!COMPLIANCE_LABELS[type]) throw new HttpError(400, "Tip de document necunoscut.", "validation_error");
  const validUntil = text(body.valid_until);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(validUntil) || Number.isNaN(Date.parse(validUntil))) throw new HttpError(400, "Data de valabilitate este obligatorie.", "validation_error");
  const cost = body.cost === undefined ? 0 : body.cost;
  if (typeof cost !== "number" || !Number.isFinite(cost) || cost < 0) throw new HttpError(400, "Cost invalid.", "validation_error");
  const record = registerDocument(req, {
    company_id: company,
    compliance_type: type,
    vehicle_id: typeof body.vehicle_id === "number" ? body.vehicle_id : null,
    driver_id: typeof body.driver_id === "number" ? body.driver_id : null,
    valid_until: validUntil,
    document_ref: text(body.document_ref),
    cost: money(cost),
  });
  return json(complianceRow(record), 201);
}

export function registerTransportComplianceRoutes(router: Router): void {
  router
    .get("/transport/conformitate", (req) => {
      const company = companyOf(req);
      const raw = req.query.get("expiring_days");
      const horizon = raw === null || raw === "" ? null : Number(raw);
      if (horizon !== null && !Number.isFinite(horizon)) throw new HttpError(400, "Orizont invalid.", "validation_error");
      const rows = complianceStore(req.state)
        .docs.filter((d) => d.company_id === company)
        .map(complianceRow)
        .filter((d) => horizon === null || d.days_left <= horizon)
        .sort((a, b) => a.days_left - b.days_left);
      return json(rows);
    })
    .post("/transport/conformitate/document", addDocument)
    .delete("/transport/conformitate/document/:id", (req) => {
      const company = companyOf(req);
      const db = complianceStore(req.state);
      const before = db.docs.length;
      db.docs = db.docs.filter((d) => !(d.company_id === company && d.id === Number(req.params.id)));
      if (db.docs.length === before) throw new HttpError(404, "Documentul nu a fost găsit.", "not_found");
      return noContent();
    });
}
