import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import { money, toCents, today } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";

type InstrumentRecord = {
  id: number;
  company_id: number;
  kind: "cec" | "bilet_ordin";
  direction: "incoming" | "outgoing";
  series_number: string;
  counterparty_name: string;
  amount: number;
  currency: string;
  issue_date: string;
  due_date: string;
  bank_name: string;
  status: string;
};

const STATUSES = ["registered", "endorsed", "deposited", "settled", "refused", "cancelled"];
const KIND_LABELS = { cec: "CEC", bilet_ordin: "Bilet la ordin" } as const;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

const shift = (days: number) => {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};

const store = defineSlice("payment-instruments", () => ({
  nextId: 3,
  rows: [
    { id: 1, company_id: 1, kind: "bilet_ordin", direction: "incoming", series_number: "BRDE 3001234", counterparty_name: "Alfa Distribution SRL", amount: 1_500_000, currency: "RON", issue_date: shift(-40), due_date: shift(-5), bank_name: "BRD", status: "registered" },
    { id: 2, company_id: 1, kind: "cec", direction: "outgoing", series_number: "RNCB 8800456", counterparty_name: "Materiale Construct SRL", amount: 484_000, currency: "RON", issue_date: shift(-3), due_date: shift(20), bank_name: "BCR", status: "registered" },
  ] as InstrumentRecord[],
}));

function mine(req: StandinRequest): InstrumentRecord[] {
  const company = requireCompany(requireAuth(req)).id;
  return store(req.state).rows.filter((r) => r.company_id === company);
}

function find(req: StandinRequest): InstrumentRecord {
  const found = mine(req).find((r) => String(r.id) === req.params.id);
  if (!found) throw new HttpError(404, "Instrumentul nu a fost găsit.", "not_found");
  return found;
}

const view = ({ company_id: _c, ...r }: InstrumentRecord) => ({
  ...r,
  amount: money(r.amount),
  kind_label: KIND_LABELS[r.kind],
  is_overdue: r.due_date < today() && !["settled", "cancelled"].includes(r.status),
});

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const b = bodyOf(req);
  const series = text(b.series_number).trim();
  if (!series) throw bad("Seria/numărul e obligatoriu.");
  const due = text(b.due_date);
  if (!/^\d{4}-\d{2}-\d{2}$/.test(due)) throw bad("Scadența e obligatorie.");
  const amount = toCents(b.amount);
  if (amount === null || amount <= 0) throw bad("Suma trebuie > 0.");
  const currency = text(b.currency).trim().toUpperCase() || "RON";
  if (!/^[A-Z]{3}$/.test(currency)) throw bad("Moneda trebuie să aibă trei litere.");
  const db = store(req.state);
  const r: InstrumentRecord = {
    id: db.nextId++,
    company_id: company,
    kind: b.kind === "bilet_ordin" ? "bilet_ordin" : "cec",
    direction: b.direction === "outgoing" ? "outgoing" : "incoming",
    series_number: series,
    counterparty_name: text(b.counterparty_name).trim(),
    amount,
    currency,
    issue_date: /^\d{4}-\d{2}-\d{2}$/.test(text(b.issue_date)) ? text(b.issue_date) : today(),
    due_date: due,
    bank_name: text(b.bank_name).trim(),
    status: "registered",
  };
  db.rows.push(r);
  return json(view(r), 201);
}

export function registerPaymentInstrumentRoutes(router: Router): void {
  router
    .get("/instrumente-plata", (req) => {
      const direction = req.query.get("direction");
      return json(mine(req).filter((r) => !direction || r.direction === direction).sort((a, b) => a.due_date.localeCompare(b.due_date)).map(view));
    })
    .post("/instrumente-plata", create)
    .post("/instrumente-plata/:id/status", (req) => {
      const r = find(req);
      const status = text(bodyOf(req).status);
      if (!STATUSES.includes(status)) throw bad("Status necunoscut.");
      r.status = status;
      return json(view(r));
    })
    .delete("/instrumente-plata/:id", (req) => {
      const r = find(req);
      const db = store(req.state);
      db.rows = db.rows.filter((x) => x !== r);
      return noContent();
    });
}
