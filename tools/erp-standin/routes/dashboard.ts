import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, type StandinRequest } from "../http";
import type { Router } from "../router";
import { clientsOfCompany } from "./clients";
import { invoiceStore } from "./invoices";

type PeriodFigures = {
  revenue: number;
  prevRevenue: number;
  expenses: number;
  prevExpenses: number;
  collections: number;
  count: number;
  prevCount: number;
};

// Company 1's periods show rises, falls, an unchanged figure and a "nou" (nothing the period before).
const PERIODS: Record<string, PeriodFigures> = {
  today: { revenue: 1850, prevRevenue: 0, expenses: 420, prevExpenses: 0, collections: 1200, count: 2, prevCount: 0 },
  yesterday: { revenue: 0, prevRevenue: 0, expenses: 310, prevExpenses: 380, collections: 0, count: 0, prevCount: 0 },
  week: { revenue: 9640, prevRevenue: 8200, expenses: 5100, prevExpenses: 4250, collections: 6100, count: 6, prevCount: 5 },
  month: { revenue: 38420.5, prevRevenue: 41230, expenses: 21900, prevExpenses: 19850, collections: 27650, count: 21, prevCount: 24 },
  quarter: { revenue: 118300, prevRevenue: 101200, expenses: 70450, prevExpenses: 72100, collections: 96500, count: 64, prevCount: 58 },
  semester: { revenue: 226900, prevRevenue: 210400, expenses: 139800, prevExpenses: 131000, collections: 201300, count: 121, prevCount: 119 },
  year: { revenue: 452300, prevRevenue: 398700, expenses: 281400, prevExpenses: 276900, collections: 401800, count: 243, prevCount: 221 },
  last_year: { revenue: 398700, prevRevenue: 351200, expenses: 276900, prevExpenses: 262300, collections: 372000, count: 221, prevCount: 204 },
};

const EMPTY: PeriodFigures = { revenue: 0, prevRevenue: 0, expenses: 0, prevExpenses: 0, collections: 0, count: 0, prevCount: 0 };

const money = (n: number) => n.toFixed(2);

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

/** Unpaid issued invoices, from the invoice list itself, so the tile and the filtered list agree. */
function unpaid(req: StandinRequest, company: number): { total: number; count: number } {
  let total = 0;
  let count = 0;
  for (const inv of invoiceStore(req.state).rows) {
    if (inv.company_id !== company || inv.document_type !== "invoice" || inv.is_recurring_template) continue;
    if (["draft", "cancelled", "paid"].includes(inv.status) || inv.is_storno || inv.is_storned) continue;
    const open = Number(inv.total) - Number(inv.paid_amount);
    if (open > 0.005) {
      total += open;
      count += 1;
    }
  }
  return { total, count };
}

const MONTHS = ["ian.", "feb.", "mar.", "apr.", "mai", "iun.", "iul.", "aug.", "sept.", "oct.", "nov.", "dec."];

function timeline(company: number, months: number, now = new Date()) {
  const points = [];
  for (let i = months - 1; i >= 0; i--) {
    const d = new Date(now.getFullYear(), now.getMonth() - i, 1);
    // A steady wave with a dip, so the trend and the sparklines have a shape.
    const revenue = company === 1 ? 28000 + ((d.getMonth() * 3700) % 17000) - (i === 4 ? 9000 : 0) : 0;
    const expenses = company === 1 ? 17500 + ((d.getMonth() * 2100) % 9000) : 0;
    points.push({
      label: `${MONTHS[d.getMonth()]} ${String(d.getFullYear()).slice(2)}`,
      revenue: money(revenue),
      expenses: money(expenses),
      profit: money(revenue - expenses),
      invoice_count: company === 1 ? 14 + (d.getMonth() % 5) * 2 : 0,
    });
  }
  return points;
}

export function registerDashboardRoutes(router: Router): void {
  router
    .get("/dashboard/summary", (req) => {
      const company = companyId(req);
      const period = req.query.get("period") ?? "today";
      if (!(period in PERIODS)) throw new HttpError(400, "Perioadă necunoscută.", "validation_error");
      const f = company === 1 ? PERIODS[period] : EMPTY;
      const open = unpaid(req, company);
      const clients = clientsOfCompany(req);
      return json({
        invoices_this_month_total: money(f.revenue),
        invoices_prev_total: money(f.prevRevenue),
        expenses_this_month_total: money(f.expenses),
        expenses_prev_total: money(f.prevExpenses),
        collections_total: money(f.collections),
        invoices_unpaid_total: money(open.total),
        offers_open_value: money(company === 1 ? 24500 : 0),
        opportunities_open_value: money(company === 1 ? 61800 : 0),
        invoices_this_month_count: f.count,
        invoices_prev_count: f.prevCount,
        invoices_unpaid_count: open.count,
        clients_active: clients.filter((c) => c.is_active).length,
        clients_total: clients.length,
        offers_open_count: company === 1 ? 3 : 0,
        opportunities_open_count: company === 1 ? 5 : 0,
        contracts_active_count: company === 1 ? 2 : 0,
        efactura_pending_count: 0,
        supplier_invoices_review_count: company === 1 ? 2 : 0,
        products_below_stock_min_count: 0,
      });
    })
    .get("/dashboard/timeline", (req) => {
      const company = companyId(req);
      const months = Math.min(36, Math.max(1, Number(req.query.get("months") ?? 12) || 12));
      return json(timeline(company, months));
    });
}
