import { bodyOf, HttpError, json, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, transportStore } from "./transport-trips";

type ReturnRecord = { id: number; company_id: number; code: string; trip_id: number | null; reason: string; status: string };
type ApprovalRecord = {
  id: number;
  company_id: number;
  action: string;
  status: "pending" | "approved" | "rejected";
  amount: string | null;
  currency: string;
  reason: string;
  entity_type: string;
  created_at: string;
  decision_reason: string;
};

const RETURN_STATUSES = ["pending", "approved", "in_transit", "received", "cancelled"];
// A received return is closed: it no longer moves.
const CLOSED = new Set(["received"]);
const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();

const approval = (id: number, action: string, fields: Partial<ApprovalRecord>): ApprovalRecord => ({
  id,
  company_id: 1,
  action,
  status: "pending",
  amount: null,
  currency: "RON",
  reason: "",
  entity_type: "trip",
  created_at: hoursAgo(id * 3),
  decision_reason: "",
  ...fields,
});

const store = defineSlice("transport-flow", () => ({
  returns: [{ id: 1, company_id: 1, code: "RET-2026-0001", trip_id: 6, reason: "Marfă deteriorată la descărcare", status: "pending" }] as ReturnRecord[],
  approvals: [
    approval(1, "subcontract", { amount: "4200.00", reason: "Subcontractare TR-2026-0002 peste pragul de 3.000 RON" }),
    approval(2, "cancel_trip", { reason: "Clientul a anulat comanda" }),
    approval(3, "return", { reason: "Retur RET-2026-0001", entity_type: "return" }),
    approval(4, "cost_overrun", { amount: "850.00", currency: "", reason: "Cost combustibil peste buget" }),
    approval(5, "other", { status: "approved", reason: "Schimbare rută", entity_type: "", decision_reason: "Aprobat telefonic" }),
    approval(6, "subcontract", { status: "rejected", amount: "6100.00", reason: "Subcontractare peste prag", decision_reason: "Preț prea mare" }),
  ],
  nextId: 100,
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function returnRow(req: StandinRequest, r: ReturnRecord) {
  const trip = r.trip_id == null ? undefined : transportStore(req.state).trips.find((t) => t.id === r.trip_id);
  const { company_id: _c, ...rest } = r;
  return { ...rest, trip_code: trip?.code ?? null };
}

function approvalRow({ company_id: _c, ...rest }: ApprovalRecord) {
  return rest;
}

function decide(req: StandinRequest, status: "approved" | "rejected") {
  const company = companyOf(req);
  const a = store(req.state).approvals.find((x) => x.company_id === company && x.id === Number(req.params.id));
  if (!a) throw new HttpError(404, "Cererea nu a fost găsită.", "not_found");
  if (a.status !== "pending") throw new HttpError(409, "Cererea a fost deja decisă.", "conflict");
  a.status = status;
  a.decision_reason = text(bodyOf(req).decision_reason).trim();
  return json(approvalRow(a));
}

export function registerTransportFlowRoutes(router: Router): void {
  router
    .get("/transport/retururi", (req) => {
      const company = companyOf(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const limit = Math.min(200, Math.max(1, Number(req.query.get("limit")) || 25));
      const offset = Math.max(0, Number(req.query.get("offset")) || 0);
      const rows = store(req.state)
        .returns.filter((r) => r.company_id === company)
        .map((r) => returnRow(req, r))
        .filter((r) => !q || r.code.toLowerCase().includes(q) || (r.trip_code ?? "").toLowerCase().includes(q));
      return json({ items: rows.slice(offset, offset + limit), count: rows.length });
    })
    .post("/transport/retururi", (req) => {
      const company = companyOf(req);
      const b = bodyOf(req);
      const code = text(b.code).trim();
      if (!code) throw bad("Codul returului este obligatoriu.");
      const db = store(req.state);
      if (db.returns.some((r) => r.company_id === company && r.code === code)) throw new HttpError(409, "Există deja un retur cu acest cod.", "conflict");
      let tripId: number | null = null;
      if (b.trip_id != null) {
        const trip = transportStore(req.state).trips.find((t) => t.company_id === company && t.id === Number(b.trip_id));
        if (!trip) throw bad("Cursa nu a fost găsită.");
        tripId = trip.id;
      }
      const r: ReturnRecord = { id: db.nextId++, company_id: company, code, trip_id: tripId, reason: text(b.reason).trim(), status: "pending" };
      db.returns.unshift(r);
      return json(returnRow(req, r), 201);
    })
    .patch("/transport/retururi/:id/status", (req) => {
      const company = companyOf(req);
      const r = store(req.state).returns.find((x) => x.company_id === company && x.id === Number(req.params.id));
      if (!r) throw new HttpError(404, "Returul nu a fost găsit.", "not_found");
      const status = req.query.get("status") ?? "";
      if (!RETURN_STATUSES.includes(status)) throw bad("Status necunoscut.");
      if (CLOSED.has(r.status)) throw new HttpError(409, "Returul recepționat nu mai poate fi modificat.", "conflict");
      r.status = status;
      return json(returnRow(req, r));
    })
    .get("/transport/aprobari", (req) => {
      const company = companyOf(req);
      const status = req.query.get("status") ?? "";
      return json(
        store(req.state)
          .approvals.filter((a) => a.company_id === company && (!status || a.status === status))
          .sort((a, b) => b.created_at.localeCompare(a.created_at))
          .map(approvalRow),
      );
    })
    .post("/transport/aprobari", (req) => {
      const company = companyOf(req);
      const b = bodyOf(req);
      const db = store(req.state);
      const a = approval(db.nextId++, text(b.action) || "other", {
        company_id: company,
        amount: b.amount == null || b.amount === "" ? null : Number(b.amount).toFixed(2),
        currency: text(b.currency),
        reason: text(b.reason),
        entity_type: text(b.entity_type),
        created_at: new Date().toISOString(),
      });
      db.approvals.push(a);
      return json(approvalRow(a), 201);
    })
    .post("/transport/aprobari/:id/aproba", (req) => decide(req, "approved"))
    .post("/transport/aprobari/:id/respinge", (req) => decide(req, "rejected"));
}
