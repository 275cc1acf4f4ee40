import { bodyOf, HttpError, json, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, money, transportStore } from "./transport-trips";

type SettlementRecord = {
  id: number;
  company_id: number;
  driver_id: number;
  settlement_date: string;
  regime: "per_diem" | "mobility";
  per_diem_days: number;
  per_diem_rate: string;
  advance_total: string;
  currency: string;
  is_international: boolean;
  destination_country: string;
  journal_entry_id: number | null;
  posting_declared: boolean;
  posting_reference: string;
};

// The daily non-taxable ceiling of each company's transport settings; the farm never set one.
const DAILY_CEILING: Record<number, string> = { 1: "150.00" };

const store = defineSlice("transport-settlements", () => ({
  items: [
    {
      id: 1,
      company_id: 1,
      driver_id: 2,
      settlement_date: "2026-12-01",
      regime: "per_diem",
      per_diem_days: 4,
      per_diem_rate: "75.00",
      advance_total: "450.00",
      currency: "RON",
      is_international: false,
      destination_country: "",
      journal_entry_id: null,
      posting_declared: false,
      posting_reference: "",
    },
  ] as SettlementRecord[],
  nextId: 100,
  nextJournal: 5000,
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function amounts(s: SettlementRecord) {
  const perDiem = s.per_diem_days * Number(s.per_diem_rate);
  return { per_diem_amount: money(perDiem), balance: money(perDiem - Number(s.advance_total)) };
}

function view(req: StandinRequest, s: SettlementRecord) {
  const driver = transportStore(req.state).drivers.find((d) => d.id === s.driver_id);
  return { ...s, driver_name: driver?.full_name ?? "", ...amounts(s) };
}

function find(req: StandinRequest): SettlementRecord {
  const company = companyOf(req);
  const found = store(req.state).items.find((s) => s.company_id === company && s.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Decontul nu a fost găsit.", "not_found");
  return found;
}

function number(value: unknown, label: string): number {
  const n = typeof value === "number" ? value : Number(value ?? 0);
  if (!Number.isFinite(n) || n < 0) throw bad(`${label} invalid.`);
  return n;
}

function create(req: StandinRequest) {
  const company = companyOf(req);
  const b = bodyOf(req);
  const driver = transportStore(req.state).drivers.find((d) => d.company_id === company && d.id === Number(b.driver_id));
  if (!driver) throw bad("Alege un șofer.");
  const date = text(b.settlement_date);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date)) throw bad("Data decontului lipsește.");
  const regime = b.regime === "mobility" ? "mobility" : "per_diem";
  const db = store(req.state);
  const s: SettlementRecord = {
    id: db.nextId++,
    company_id: company,
    driver_id: driver.id,
    settlement_date: date,
    regime,
    per_diem_days: Math.trunc(number(b.per_diem_days, "Numărul de zile")),
    per_diem_rate: money(number(b.per_diem_rate, "Rata")),
    advance_total: money(number(b.advance_total, "Avansul")),
    currency: "RON",
    is_international: b.is_international === true,
    destination_country: text(b.destination_country).trim().toUpperCase().slice(0, 2),
    journal_entry_id: null,
    posting_declared: false,
    posting_reference: "",
  };
  db.items.unshift(s);
  return json(view(req, s), 201);
}

function mobility(req: StandinRequest, s: SettlementRecord) {
  const ceiling = DAILY_CEILING[s.company_id] ?? "0";
  const gross = Number(amounts(s).per_diem_amount);
  const nonTaxable = Math.min(gross, Number(ceiling) * s.per_diem_days);
  const note = s.is_international
    ? `Detașare în ${s.destination_country || "UE"}: declarația IMI se depune înainte de începerea cursei.`
    : "Cursă internă: nu necesită declarație de detașare.";
  return {
    tax_split: { gross: money(gross), daily_ceiling: ceiling === "0" ? "0" : ceiling, non_taxable: money(nonTaxable), taxable: money(gross - nonTaxable) },
    posting_declaration: { note },
  };
}

export function registerTransportSettlementRoutes(router: Router): void {
  router
    .get("/transport/deconturi/settlements", (req) => {
      const company = companyOf(req);
      const driver = req.query.get("driver_id");
      const items = store(req.state).items.filter((s) => s.company_id === company && (!driver || s.driver_id === Number(driver)));
      return json({ items: items.map((s) => view(req, s)) });
    })
    .post("/transport/deconturi/settlements", create)
    .post("/transport/deconturi/settlements/:id/post", (req) => {
      const s = find(req);
      if (s.journal_entry_id !== null) throw new HttpError(409, "Decontul este deja contabilizat.", "conflict");
      s.journal_entry_id = store(req.state).nextJournal++;
      return json(view(req, s));
    })
    .get("/transport/deconturi/settlements/:id/mobilitate", (req) => json(mobility(req, find(req))))
    .patch("/transport/deconturi/settlements/:id/mobilitate", (req) => {
      const s = find(req);
      const b = bodyOf(req);
      if (typeof b.posting_declared === "boolean") {
        s.posting_declared = b.posting_declared;
        if (s.posting_declared && !s.posting_reference) s.posting_reference = `IMI-${s.settlement_date.slice(0, 4)}-${String(s.id).padStart(5, "0")}`;
      }
      if (typeof b.posting_reference === "string") s.posting_reference = b.posting_reference.trim();
      return json(mobility(req, s));
    });
}
