import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientsOfCompany } from "./clients";
import { companyOf, findTrip, transportStore } from "./transport-trips";

type CmrRecord = {
  id: number;
  company_id: number;
  trip_id: number;
  trip_code: string;
  cmr_number: string;
  status: string;
  sender_name: string;
  sender_address: string;
  consignee_name: string;
  consignee_address: string;
  place_taking_over: string;
  date_taking_over: string;
  place_delivery: string;
  carrier_name: string;
  carrier_address: string;
  vehicle_plate: string;
  driver_name: string;
  goods_description: string;
  packages_count: number | null;
  gross_weight_kg: number | null;
  instructions: string;
};

const store = defineSlice("transport-cmr", () => ({ notes: [] as CmrRecord[], nextId: 1, nextNumber: new Map<number, number>() }));

const EDITABLE = ["status", "goods_description", "packages_count", "gross_weight_kg", "instructions", "consignee_name", "consignee_address"] as const;

function row({ company_id: _c, trip_id: _t, ...note }: CmrRecord) {
  return note;
}

function find(req: StandinRequest): CmrRecord {
  const company = companyOf(req);
  const note = store(req.state).notes.find((n) => n.company_id === company && n.id === Number(req.params.id));
  if (!note) throw new HttpError(404, "CMR-ul nu a fost găsit.", "not_found");
  return note;
}

// The note is filled from the trip, the company (sender and carrier), its customer, vehicle and driver.
function generate(req: StandinRequest) {
  const company = requireCompany(requireAuth(req));
  const trip = findTrip(req, req.params.tripId);
  const db = transportStore(req.state);
  const customer = trip.customer_id ? clientsOfCompany(req).find((c) => c.id === trip.customer_id) : undefined;
  const vehicle = db.vehicles.find((v) => v.id === trip.vehicle_id);
  const driver = db.drivers.find((d) => d.id === trip.driver_id);
  const s = store(req.state);
  const seq = (s.nextNumber.get(company.id) ?? 0) + 1;
  s.nextNumber.set(company.id, seq);
  const note: CmrRecord = {
    id: s.nextId++,
    company_id: company.id,
    trip_id: trip.id,
    trip_code: trip.code,
    cmr_number: `CMR-${new Date().getFullYear()}-${String(seq).padStart(4, "0")}`,
    status: "draft",
    sender_name: company.name,
    sender_address: company.address,
    consignee_name: customer?.name ?? "",
    consignee_address: customer?.address ?? trip.dest_address,
    place_taking_over: trip.origin_address,
    date_taking_over: (trip.actual_start ?? trip.planned_start ?? "").slice(0, 10),
    place_delivery: trip.dest_address,
    carrier_name: company.name,
    carrier_address: company.address,
    vehicle_plate: vehicle?.plate ?? "",
    driver_name: driver?.full_name ?? "",
    goods_description: trip.cargo_description,
    packages_count: null,
    gross_weight_kg: null,
    instructions: trip.is_dangerous ? "Marfă periculoasă (ADR)." : "",
  };
  s.notes.unshift(note);
  return json(row(note), 201);
}

export function registerTransportCmrRoutes(router: Router): void {
  router
    .get("/transport/cmr", (req) => {
      const company = companyOf(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const limit = Math.min(200, Math.max(1, Number(req.query.get("limit")) || 25));
      const offset = Math.max(0, Number(req.query.get("offset")) || 0);
      const rows = store(req.state).notes.filter(
        (n) => n.company_id === company && (!q || [n.cmr_number, n.sender_name, n.consignee_name, n.trip_code].some((v) => v.toLowerCase().includes(q))),
      );
      return json({ items: rows.slice(offset, offset + limit).map(row), count: rows.length });
    })
    .post("/transport/cmr/genereaza/:tripId", generate)
    .get("/transport/cmr/:id", (req) => json(row(find(req))))
    .patch("/transport/cmr/:id", (req) => {
      const note = find(req);
      const b = bodyOf(req);
      for (const key of EDITABLE) {
        if (!(key in b)) continue;
        if (key === "packages_count" || key === "gross_weight_kg") note[key] = b[key] == null || b[key] === "" ? null : Number(b[key]);
        else note[key] = text(b[key]);
      }
      return json(row(note));
    })
    .delete("/transport/cmr/:id", (req) => {
      const note = find(req);
      const s = store(req.state);
      s.notes = s.notes.filter((n) => n !== note);
      return noContent();
    });
}
