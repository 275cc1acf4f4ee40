import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import { accountsOf, companyLedger, money, monthRange, postEntry, toCents, today } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Method = "linear" | "accelerated" | "degressive" | "none";

type AssetRecord = {
  id: number;
  company_id: number;
  inventory_number: string;
  name: string;
  account: string;
  acquisition_date: string;
  commissioning_date: string;
  /** Whole cents; after a revaluation the fair value. */
  value: number;
  residual: number;
  life_months: number;
  method: Method;
  accumulated: number;
  /** "YYYY-MM" of each month already depreciated, so a run again adds nothing. */
  runs: string[];
  revalued_value: number | null;
  status: string;
};

type LeasingRecord = {
  id: number;
  company_id: number;
  contract_number: string;
  lessor: string;
  principal: number;
  currency: string;
  months: number;
  installments: Array<{ seq: number; due_date: string; principal: number; interest: number; total: number }>;
};

const METHODS: Method[] = ["linear", "accelerated", "degressive", "none"];
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function asset(id: number, company_id: number, fields: Partial<AssetRecord> & Pick<AssetRecord, "inventory_number" | "name" | "value">): AssetRecord {
  return {
    id,
    company_id,
    account: "2131",
    acquisition_date: "2025-01-15",
    commissioning_date: "2025-01-15",
    residual: 0,
    life_months: 60,
    method: "linear",
    accumulated: 0,
    runs: [],
    revalued_value: null,
    status: "active",
    ...fields,
  };
}

const store = defineSlice("fixed-assets", () => ({
  nextId: 10,
  assets: [
    asset(1, 1, { inventory_number: "MF-0001", name: "Autoutilitară Ford Transit", account: "2133", value: 12_000_000, life_months: 60, accumulated: 2_200_000 }),
    asset(2, 1, { inventory_number: "MF-0002", name: "Server Dell PowerEdge", account: "214", value: 1_800_000, life_months: 36, accumulated: 1_800_000, status: "fully_depreciated" }),
    asset(3, 1, { inventory_number: "OB-0001", name: "Scaune birou (10 buc)", account: "303", value: 450_000, life_months: 0, method: "none" }),
  ] as AssetRecord[],
  leasing: [] as LeasingRecord[],
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

const assetsOf = (req: StandinRequest) => {
  const company = companyId(req);
  return store(req.state).assets.filter((a) => a.company_id === company);
};

function findAsset(req: StandinRequest): AssetRecord {
  const found = assetsOf(req).find((a) => String(a.id) === req.params.id);
  if (!found) throw new HttpError(404, "Mijlocul fix nu a fost găsit.", "not_found");
  return found;
}

/** The month's depreciation of an asset: linear over its life; accelerated takes half the value in the first year; degressive 1.5 × linear on what remains. */
export function monthlyAmount(a: Pick<AssetRecord, "value" | "residual" | "life_months" | "method" | "accumulated" | "runs">): number {
  const depreciable = a.value - a.residual;
  const left = Math.max(0, depreciable - a.accumulated);
  if (a.method === "none" || a.life_months <= 0 || left === 0) return 0;
  let amount: number;
  if (a.method === "accelerated") {
    amount = a.runs.length < 12 ? Math.round(depreciable / 24) : Math.round((depreciable / 2) / Math.max(1, a.life_months - 12));
  } else if (a.method === "degressive") {
    amount = Math.round((left * 1.5) / Math.max(1, a.life_months - a.runs.length));
  } else {
    amount = Math.round(depreciable / a.life_months);
  }
  return Math.min(amount, left);
}

const view = (a: AssetRecord) => ({
  id: a.id,
  inventory_number: a.inventory_number,
  name: a.name,
  acquisition_value: money(a.value),
  accumulated_depreciation: money(a.accumulated),
  remaining_value: money(a.value - a.accumulated),
  monthly_amount: money(monthlyAmount(a)),
  status: a.status,
  method: a.method,
  useful_life_months: a.life_months,
  acquisition_date: a.acquisition_date,
  commissioning_date: a.commissioning_date,
});

function create(req: StandinRequest): Reply {
  const company = companyId(req);
  const b = bodyOf(req);
  const inventory = text(b.inventory_number).trim();
  const name = text(b.name).trim();
  if (!inventory) throw bad("Numărul de inventar este obligatoriu.");
  if (!name) throw bad("Denumirea este obligatorie.");
  if (assetsOf(req).some((a) => a.inventory_number === inventory)) throw bad(`Numărul de inventar ${inventory} există deja.`);
  const value = toCents(b.acquisition_value);
  if (value === null || value <= 0) throw bad("Valoarea de achiziție trebuie să fie pozitivă.");
  const residual = toCents(b.residual_value ?? 0);
  if (residual === null || residual < 0 || residual >= value) throw bad("Valoarea reziduală trebuie să fie sub valoarea de achiziție.");
  const life = Number(b.useful_life_months);
  if (!Number.isInteger(life) || life < 0 || life > 600) throw bad("Durata trebuie să fie între 0 și 600 de luni.");
  const method = METHODS.includes(b.method as Method) ? (b.method as Method) : null;
  if (!method) throw bad("Metoda de amortizare este invalidă.");
  const date = (key: string) => {
    const v = text(b[key]) || today();
    if (!/^\d{4}-\d{2}-\d{2}$/.test(v)) throw bad("Data este invalidă.");
    return v;
  };
  const db = store(req.state);
  const record = asset(db.nextId++, company, {
    inventory_number: inventory,
    name,
    value,
    residual,
    life_months: life,
    method,
    acquisition_date: date("acquisition_date"),
    commissioning_date: date("commissioning_date"),
    status: "active",
  });
  db.assets.push(record);
  return json(view(record), 201);
}

/** Depreciates every active asset in service by the month once; posts 6811 = 281x in the ledger when the chart has them. */
function runDepreciation(req: StandinRequest): Reply {
  const year = Number(req.query.get("year"));
  const month = Number(req.query.get("month"));
  if (!Number.isInteger(year) || !Number.isInteger(month) || month < 1 || month > 12) throw bad("Perioada este invalidă.");
  const key = `${year}-${String(month).padStart(2, "0")}`;
  let count = 0;
  let total = 0;
  const lines: Array<{ code: string; debit?: number; credit?: number }> = [];
  for (const a of assetsOf(req)) {
    if (a.status !== "active" || a.runs.includes(key) || a.commissioning_date.slice(0, 7) > key) continue;
    const amount = monthlyAmount(a);
    if (amount === 0) continue;
    a.accumulated += amount;
    a.runs.push(key);
    if (a.accumulated >= a.value - a.residual) a.status = "fully_depreciated";
    count++;
    total += amount;
    lines.push({ code: a.account === "212" ? "2812" : "2813", credit: amount });
  }
  const l = companyLedger(req);
  const codes = new Set(accountsOf(l).map((a) => a.code));
  if (total > 0 && ["6811", "2812", "2813"].every((c) => codes.has(c))) {
    postEntry(l.db, l.companyId, {
      entry_date: monthRange(year, month).to,
      description: `Amortizare ${key}`,
      reference: "",
      lines: [{ code: "6811", debit: total }, ...lines],
      source: "depreciation",
    });
  }
  return json({ year, month, assets_depreciated: count, total_amount: money(total) });
}

function revalue(req: StandinRequest): Reply {
  const a = findAsset(req);
  const b = bodyOf(req);
  const fair = toCents(b.fair_value);
  if (fair === null || fair < 0) throw bad("Valoarea justă este invalidă.");
  if (!/^\d{4}-\d{2}-\d{2}$/.test(text(b.event_date))) throw bad("Data reevaluării este invalidă.");
  const difference = fair - (a.value - a.accumulated);
  // Net method: the accumulated depreciation is eliminated and the asset carried at its fair value.
  a.value = fair;
  a.accumulated = 0;
  a.revalued_value = fair;
  return json({ difference: money(difference) });
}

function register(req: StandinRequest): Reply {
  const asOf = req.query.get("as_of") || today();
  const rows = assetsOf(req)
    .filter((a) => a.acquisition_date <= asOf)
    .map((a) => ({
      id: a.id,
      inventory_number: a.inventory_number,
      name: a.name,
      account: a.account,
      value: money(a.value),
      accumulated_depreciation: money(a.accumulated),
      net_book_value: money(a.value - a.accumulated),
      revalued_value: a.revalued_value === null ? null : money(a.revalued_value),
    }));
  const sum = (pick: (a: AssetRecord) => number) => money(assetsOf(req).filter((a) => a.acquisition_date <= asOf).reduce((s, a) => s + pick(a), 0));
  return json({ total_value: sum((a) => a.value), total_depreciation: sum((a) => a.accumulated), total_net: sum((a) => a.value - a.accumulated), rows });
}

/** An annuity: equal instalments of principal and interest, the residual value paid with the last. */
export function leasingSchedule(principal: number, residual: number, annualPct: number, months: number, start: string) {
  const r = annualPct / 100 / 12;
  const financedByRates = principal - residual / Math.pow(1 + r, months);
  const payment = r === 0 ? (principal - residual) / months : (financedByRates * r) / (1 - Math.pow(1 + r, -months));
  const [y, m, d] = start.split("-").map(Number);
  let balance = principal;
  const installments = [];
  for (let seq = 1; seq <= months; seq++) {
    const interest = Math.round(balance * r);
    let capital = Math.round(payment) - interest;
    if (seq === months) capital = balance;
    balance -= capital;
    const due = new Date(y, m - 1 + seq, Math.min(d, 28));
    const iso = `${due.getFullYear()}-${String(due.getMonth() + 1).padStart(2, "0")}-${String(due.getDate()).padStart(2, "0")}`;
    installments.push({ seq, due_date: iso, principal: capital, interest, total: capital + interest });
  }
  return installments;
}

function createLeasing(req: StandinRequest): Reply {
  const company = companyId(req);
  const b = bodyOf(req);
  const number = text(b.contract_number).trim();
  if (!number) throw bad("Numărul contractului este obligatoriu.");
  const financed = toCents(b.financed_value);
  const advance = toCents(b.advance ?? 0) ?? -1;
  const residual = toCents(b.residual_value ?? 0) ?? -1;
  const pct = Number(b.annual_interest_pct ?? 0);
  const months = Number(b.months);
  if (financed === null || financed <= 0) throw bad("Valoarea finanțată trebuie să fie pozitivă.");
  if (advance < 0 || residual < 0 || advance + residual >= financed) throw bad("Avansul și valoarea reziduală trebuie să fie sub valoarea finanțată.");
  if (!Number.isFinite(pct) || pct < 0 || pct > 100) throw bad("Dobânda este invalidă.");
  if (!Number.isInteger(months) || months < 1 || months > 120) throw bad("Durata trebuie să fie între 1 și 120 de luni.");
  const start = /^\d{4}-\d{2}-\d{2}$/.test(text(b.start_date)) ? text(b.start_date) : today();
  const principal = financed - advance;
  const db = store(req.state);
  const record: LeasingRecord = {
    id: db.nextId++,
    company_id: company,
    contract_number: number,
    lessor: text(b.lessor).trim(),
    principal,
    currency: "RON",
    months,
    installments: leasingSchedule(principal, residual, pct, months, start),
  };
  db.leasing.push(record);
  return json(leasingView(record), 201);
}

const leasingView = (c: LeasingRecord) => ({ id: c.id, contract_number: c.contract_number, lessor: c.lessor, principal: money(c.principal), currency: c.currency, months: c.months });

export function registerFixedAssetRoutes(router: Router): void {
  router
    .get("/mijloace-fixe/assets", (req) => {
      const status = req.query.get("status");
      const limit = Math.min(Number(req.query.get("limit") ?? 50) || 50, 500);
      const offset = Number(req.query.get("offset") ?? 0) || 0;
      const rows = assetsOf(req).filter((a) => !status || a.status === status);
      return json({ items: rows.slice(offset, offset + limit).map(view), count: rows.length });
    })
    .post("/mijloace-fixe/assets", create)
    .get("/mijloace-fixe/assets/:id", (req) => json(view(findAsset(req))))
    .post("/mijloace-fixe/assets/:id/revalue", revalue)
    .post("/mijloace-fixe/assets/:id/dispose", (req) => {
      const a = findAsset(req);
      a.status = bodyOf(req).kind === "sold" ? "sold" : "disposed";
      return json(view(a));
    })
    .post("/mijloace-fixe/run-depreciation", runDepreciation)
    .get("/mijloace-fixe/registru-inventar", register)
    .get("/mijloace-fixe/leasing", (req) => {
      const company = companyId(req);
      return json(store(req.state).leasing.filter((c) => c.company_id === company).map(leasingView));
    })
    .post("/mijloace-fixe/leasing", createLeasing)
    .get("/mijloace-fixe/leasing/:id/grafic", (req) => {
      const company = companyId(req);
      const c = store(req.state).leasing.find((x) => x.company_id === company && String(x.id) === req.params.id);
      if (!c) throw new HttpError(404, "Contractul nu a fost găsit.", "not_found");
      return json({
        total_interest: money(c.installments.reduce((s, i) => s + i.interest, 0)),
        installments: c.installments.map((i) => ({ seq: i.seq, due_date: i.due_date, principal: money(i.principal), interest: money(i.interest), total: money(i.total) })),
      });
    });
}
