import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Advice = { title: string; detail: string; impact: string };

const history = defineSlice("insights-ai-history", () => ({ entries: [] as { company_id: number; generated_at: string; advice: Advice[] }[] }));

const money = (n: number) => n.toFixed(2);
const ISO = /^\d{4}-\d{2}-\d{2}$/;
const MONTHS = ["ian.", "feb.", "mar.", "apr.", "mai", "iun.", "iul.", "aug.", "sept.", "oct.", "nov.", "dec."];

function companyOf(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

type Period = { from: Date; to: Date; months: Date[] };

/** The report's period; a missing end is the last six months, a bad date a clear error. */
function periodOf(req: StandinRequest): Period {
  const read = (name: string) => {
    const v = req.query.get(name);
    if (v === null || v === "") return null;
    if (!ISO.test(v) || Number.isNaN(new Date(`${v}T00:00:00`).getTime())) throw new HttpError(400, `Dată invalidă: ${name}.`, "validation_error");
    return new Date(`${v}T00:00:00`);
  };
  const now = new Date();
  const to = read("date_to") ?? now;
  const from = read("date_from") ?? new Date(to.getFullYear(), to.getMonth() - 5, 1);
  if (from > to) throw new HttpError(400, "Data de început este după data de sfârșit.", "validation_error");
  const months: Date[] = [];
  for (let d = new Date(from.getFullYear(), from.getMonth(), 1); d <= to && months.length < 36; d = new Date(d.getFullYear(), d.getMonth() + 1, 1)) months.push(d);
  return { from, to, months };
}

const monthLabel = (d: Date) => `${MONTHS[d.getMonth()]} ${String(d.getFullYear()).slice(2)}`;
/** A figure per month with a shape: seasonal, with the first company doing business and the second none. */
const monthNet = (company: number, d: Date) => (company === 1 ? 24000 + ((d.getMonth() * 5300) % 19000) : 0);

const SUGGESTIONS: Advice[] = [
  { title: "Urmărește facturile restante", detail: "Două facturi au depășit scadența; trimite un memento clienților.", impact: "ridicat" },
  { title: "Crește rata de conversie a ofertelor", detail: "Ofertele trimise fără follow-up în 7 zile se câștigă mai rar.", impact: "mediu" },
  { title: "Revizuiește stocul fără mișcare", detail: "Un produs nu a avut ieșiri de peste 90 de zile.", impact: "scazut" },
];

const AI_ADVICE: Advice[] = [
  { title: "Concentrează vânzările pe Alfa Distribution", detail: "Clientul aduce peste o treime din venit și plătește la termen; propune un contract-cadru.", impact: "ridicat" },
  { title: "Renegociază transportul", detail: "Costul de transport a crescut mai repede decât vânzările în ultimele trei luni.", impact: "mediu" },
];

function overview(company: number, p: Period) {
  const net = p.months.reduce((s, d) => s + monthNet(company, d), 0);
  const one = company === 1;
  return {
    sales: {
      net: money(net),
      gross: money(net * 1.21),
      incasat: money(net * 0.82),
      de_incasat: money(net * 0.39),
      nr_facturi: one ? p.months.length * 9 : 0,
      trend: p.months.map((d) => ({ month: monthLabel(d), net: money(monthNet(company, d)) })),
    },
    compare: { sales_net: money(one ? net * 0.87 : 0), offers_conversion: one ? 40 : 0 },
    offers: { total: one ? 12 : 0, won: one ? 5 : 0, value: money(one ? 84200 : 0), conversion_rate: one ? 42.5 : 0, by_status: one ? { sent: 4, accepted: 3, draft: 2, converted_invoice: 2, rejected: 1 } : {} },
    opportunities: {
      open: one ? 5 : 0,
      win_rate: one ? 33.3 : 0,
      weighted_value: money(one ? 21630 : 0),
      pipeline_value: money(one ? 61800 : 0),
      by_stage: one ? { lead: 2, qualified: 1, proposal: 1, negotiation: 1, won: 2, lost: 1 } : {},
    },
    projects: { active: one ? 2 : 0, active_budget: money(one ? 45000 : 0), tasks_overdue: one ? 1 : 0, by_status: one ? { active: 2, planned: 1, done: 3, on_hold: 0 } : {} },
    receivables: { total: money(one ? 12480 : 0), buckets: { b0_30: money(one ? 7200 : 0), b31_60: money(one ? 3100 : 0), b61_90: money(0), b90p: money(one ? 2180 : 0) } },
    target: one ? { target: money(40000), current: money(52000), progress: 130 } : { target: money(0), current: money(0), progress: 0 },
    by_agent: one
      ? [
          { agent: 'Ion "Nelu" Popescu', gross: money(net * 0.6), nr: 14 },
          { agent: "Maria Ionescu", gross: money(net * 0.4), nr: 9 },
          { agent: null, gross: money(1200), nr: 1 },
        ]
      : [],
    ai_available: one,
    suggestions: one ? SUGGESTIONS : [],
  };
}

function cashflow(company: number, weeks: number) {
  const one = company === 1;
  const rows = [];
  const start = new Date();
  start.setDate(start.getDate() - ((start.getDay() + 6) % 7));
  let balance = one ? 18500 : 0;
  let min = balance;
  for (let i = 0; i < weeks; i++) {
    const d = new Date(start.getFullYear(), start.getMonth(), start.getDate() + i * 7);
    const inflow = one ? 6000 + ((i * 1700) % 5000) : 0;
    const outflow = one ? 7200 + ((i * 900) % 3500) : 0;
    balance += inflow - outflow;
    min = Math.min(min, balance);
    const iso = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
    rows.push({ week_start: iso, inflow: money(inflow), outflow: money(outflow), projected_balance: money(balance) });
  }
  return { opening_balance: money(one ? 18500 : 0), min_projected: money(min), rows };
}

function salesDetail(company: number, p: Period) {
  const one = company === 1;
  const total = p.months.reduce((s, d) => s + monthNet(company, d), 0);
  const nr = one ? p.months.length * 9 : 0;
  const year = p.to.getFullYear();
  return {
    total_net: money(total),
    total_nr: nr,
    avg_invoice: money(nr ? total / nr : 0),
    monthly: p.months.map((d) => ({ month: monthLabel(d), value: money(monthNet(company, d)) })),
    by_category: one
      ? [
          { category: "Materiale construcții", value: money(total * 0.55) },
          { category: "Manoperă", value: money(total * 0.3) },
          { category: "Transport", value: money(total * 0.15) },
        ]
      : [],
    yoy_year: year,
    yoy: MONTHS.map((m, i) => ({ month: m, previous: money(one ? 20000 + ((i * 4100) % 15000) : 0), current: money(one && i <= p.to.getMonth() ? 24000 + ((i * 5300) % 19000) : 0) })),
    top_products: one
      ? [
          { name: "Ciment Portland 40kg", qty: "640", nr: 18, value: money(19136) },
          { name: "Bloc BCA 60x25x20", qty: "2100", nr: 11, value: money(24150) },
          { name: "Manoperă zidărie", qty: "212", nr: 15, value: money(15900) },
        ]
      : [],
  };
}

function daysAgo(days: number): string {
  return new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10);
}

function customers(company: number) {
  const one = company === 1;
  return {
    total_clients: one ? 3 : 0,
    new_vs_returning: one ? { new: 1, returning: 2, new_value: money(8400), returning_value: money(61200) } : { new: 0, returning: 0, new_value: money(0), returning_value: money(0) },
    rfm: one
      ? [
          { segment: "Campioni", count: 1, value: money(42000) },
          { segment: "Loiali", count: 1, value: money(19200) },
          { segment: "Noi", count: 1, value: money(8400) },
          { segment: "La risc", count: 1, value: money(3100) },
        ]
      : [],
    top: one
      ? [
          { client: "Alfa Distribution SRL", nr: 14, value: money(42000) },
          { client: "Beta Servicii SRL", nr: 8, value: money(19200) },
        ]
      : [],
    inactive: one ? [{ client: "Gamma Vechi SRL", last: daysAgo(400), value: money(3100) }] : [],
  };
}

function profitability(company: number) {
  const one = company === 1;
  return {
    revenue: money(one ? 152300 : 0),
    cogs: money(one ? 88400 : 0),
    gross_profit: money(one ? 63900 : 0),
    expenses: money(one ? 41200 : 0),
    operating_profit: money(one ? 22700 : 0),
    margin_pct: one ? 42 : 0,
    revenue_with_cost: money(one ? 121800 : 0),
    by_product: one
      ? [
          { name: "Bloc BCA 60x25x20", revenue: money(24150), profit: money(8210), margin: 34 },
          { name: "Ciment Portland 40kg", revenue: money(19136), profit: money(3440), margin: 18 },
          { name: "Adeziv gresie 25kg", revenue: money(6200), profit: money(450), margin: 7.3 },
        ]
      : [],
    by_client: one
      ? [
          { client: "Alfa Distribution SRL", revenue: money(42000), profit: money(14300), margin: 34 },
          { client: "Beta Servicii SRL", revenue: money(19200), profit: money(2300), margin: 12 },
        ]
      : [],
    expense_by_category: one
      ? [
          { category: "chirie", value: money(14400) },
          { category: "salarii", value: money(18600) },
          { category: "combustibil", value: money(5200) },
          { category: "software", value: money(1800) },
          { category: "diverse", value: money(1200) },
        ]
      : [],
  };
}

function collections(company: number, p: Period) {
  const one = company === 1;
  return {
    dso: one ? 38 : 0,
    aging_total: money(one ? 12480 : 0),
    aging: { b0_30: money(one ? 7200 : 0), b31_60: money(one ? 3100 : 0), b61_90: money(0), b90p: money(one ? 2180 : 0) },
    monthly: p.months.map((d) => ({ month: monthLabel(d), facturat: money(monthNet(company, d) * 1.21), incasat: money(monthNet(company, d) * 1.05) })),
    top_debtors: one
      ? [
          { client: "Gamma Vechi SRL", overdue_days: 104, outstanding: money(2180) },
          { client: "Beta Servicii SRL", overdue_days: 0, outstanding: money(3100) },
        ]
      : [],
  };
}

function inventory(company: number) {
  const one = company === 1;
  return {
    stock_value_total: money(one ? 86400 : 0),
    by_warehouse: one
      ? [
          { warehouse: "Depozit central", value: money(71200), skus: 42 },
          { warehouse: "Magazin Pipera", value: money(15200), skus: 17 },
        ]
      : [],
    abc: one
      ? [
          { class: "A", value: money(61000), count: 6 },
          { class: "B", value: money(18000), count: 11 },
          { class: "C", value: money(7400), count: 25 },
        ]
      : [
          { class: "A", value: money(0), count: 0 },
          { class: "B", value: money(0), count: 0 },
          { class: "C", value: money(0), count: 0 },
        ],
    below_min: one ? [{ name: "Adeziv gresie 25kg", qty: "4", stock_min: "20" }] : [],
    slow_moving: one ? [{ name: "Glet de finisaj 20kg", qty: "35", value: money(1190) }] : [],
  };
}

const pdf = (company: number, p: Period): Reply => {
  const o = overview(company, p);
  const day = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
  const lines = [
    `Perioada: ${day(p.from)} - ${day(p.to)}`,
    `Vanzari net: ${o.sales.net} RON`,
    `Total facturat: ${o.sales.gross} RON`,
    `Incasat: ${o.sales.incasat} RON`,
    `De incasat: ${o.sales.de_incasat} RON`,
    `Conversie oferte: ${o.offers.conversion_rate}%`,
    `Pipeline ponderat: ${o.opportunities.weighted_value} RON`,
    "",
    ...o.by_agent.map((a) => `${a.agent ?? "-"}: ${a.gross} RON (${a.nr} facturi)`),
  ];
  return { status: 200, body: pdfDocument("Analiza afacerii", lines), headers: { "Content-Type": "application/pdf" } };
};

export function registerInsightsRoutes(router: Router): void {
  router
    .get("/insights/overview", (req) => json(overview(companyOf(req), periodOf(req))))
    .get("/insights/cashflow", (req) => json(cashflow(companyOf(req), Math.min(26, Math.max(1, Number(req.query.get("weeks") ?? 8) || 8)))))
    .get("/insights/sales-detail", (req) => json(salesDetail(companyOf(req), periodOf(req))))
    .get("/insights/customers", (req) => {
      periodOf(req);
      return json(customers(companyOf(req)));
    })
    .get("/insights/profitability", (req) => {
      periodOf(req);
      return json(profitability(companyOf(req)));
    })
    .get("/insights/collections", (req) => json(collections(companyOf(req), periodOf(req))))
    .get("/insights/inventory", (req) => json(inventory(companyOf(req))))
    .get("/insights/export.pdf", (req) => pdf(companyOf(req), periodOf(req)))
    .post("/insights/ai-advice", (req) => {
      const company = companyOf(req);
      const p = periodOf(req);
      const generated_at = new Date().toISOString();
      // A period wholly in an earlier year is beyond what the model is given: the rule-based advice answers.
      if (company !== 1 || p.to.getFullYear() < new Date().getFullYear()) return json({ advice: SUGGESTIONS, source: "heuristic", generated_at });
      history(req.state).entries.unshift({ company_id: company, generated_at, advice: AI_ADVICE });
      return json({ advice: AI_ADVICE, source: "ai", generated_at });
    })
    .get("/insights/ai-advice/history", (req) => {
      const company = companyOf(req);
      return json({ history: history(req.state).entries.filter((e) => e.company_id === company).map(({ generated_at, advice }) => ({ generated_at, advice })) });
    });
}
