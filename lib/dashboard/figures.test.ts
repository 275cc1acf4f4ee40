import { describe, expect, it } from "vitest";
import type { DashboardSummary } from "@/lib/api/dashboard";
import { dashboardFigures, deltaBadgeView, deltaPercent, formatRon, isOverdue, neededActions, onTimeTone, pipelineBars, statusSharePercent, unpaidFooter } from "./figures";

const summary = (fields: Partial<DashboardSummary>): DashboardSummary => ({
  invoices_this_month_total: "0",
  invoices_prev_total: "0",
  expenses_this_month_total: "0",
  expenses_prev_total: "0",
  collections_total: "0",
  invoices_unpaid_total: "0",
  offers_open_value: "0",
  opportunities_open_value: "0",
  invoices_this_month_count: 0,
  invoices_prev_count: 0,
  invoices_unpaid_count: 0,
  clients_active: 0,
  clients_total: 0,
  offers_open_count: 0,
  opportunities_open_count: 0,
  contracts_active_count: 0,
  efactura_pending_count: 0,
  supplier_invoices_review_count: 0,
  products_below_stock_min_count: 0,
  ...fields,
});

describe("dashboard changes against the previous period", () => {
  it.each([
    ["nothing before and nothing now", 0, 0, true, "0%", "flat"],
    ["something new", 150, 0, true, "nou", "new"],
    ["revenue up a fifth", 1200, 1000, true, "+20%", "good"],
    ["expenses up a fifth", 1200, 1000, false, "+20%", "bad"],
    ["a change of 0.4 %", 1004, 1000, true, "0%", "flat"],
    ["revenue down a quarter", 750, 1000, true, "-25%", "bad"],
    ["expenses down a quarter", 750, 1000, false, "-25%", "good"],
    ["a loss that shrinks is a rise", -200, -1000, true, "+80%", "good"],
  ])("%s", (_name, current, previous, goodWhenUp, text, tone) => {
    const view = deltaBadgeView(deltaPercent(current, previous), goodWhenUp);
    expect(view.text).toBe(text);
    expect(view.tone).toBe(tone);
  });

  it("compares profit with the previous revenue less the previous expenses", () => {
    // Previous: 1,000 − 3,000 = −2,000; now 2,000 − 2,500 = −500: a rise of 75 %.
    const f = dashboardFigures(summary({ invoices_this_month_total: "2000.00", expenses_this_month_total: "2500.00", invoices_prev_total: "1000.00", expenses_prev_total: "3000.00" }));
    expect(f.profit).toBe(-500);
    expect(f.profitDelta).toBe(75);
    expect(deltaBadgeView(f.profitDelta, true)).toMatchObject({ text: "+75%", tone: "good", arrow: "up" });
  });
});

describe("dashboard texts and thresholds", () => {
  it.each([
    [1234.56, "1.235 RON"],
    ["98765.4", "98.765 RON"],
    ["", "0 RON"],
    [-1500, "-1.500 RON"],
  ])("formatRon(%s) = %s", (value, text) => {
    expect(formatRon(value).replace(/\u2212/g, "-")).toBe(text);
  });

  it.each([
    [1, "1 factură neîncasată"],
    [0, "0 facturi neîncasate"],
    [7, "7 facturi neîncasate"],
  ])("the unpaid footer of %s", (count, text) => expect(unpaidFooter(count)).toBe(text));

  it.each([
    [90, "good"],
    [89.9, "warning"],
    [70, "warning"],
    [69.9, "bad"],
    [null, "neutral"],
  ])("on-time %s is %s", (pct, tone) => expect(onTimeTone(pct)).toBe(tone));

  it("rounds a trip status share and gives 0 without trips", () => {
    expect(statusSharePercent(1, 3)).toBe(33);
    expect(statusSharePercent(2, 0)).toBe(0);
  });

  it("marks a card due before today, not one due today", () => {
    expect(isOverdue("2026-12-17", "2026-12-18")).toBe(true);
    expect(isOverdue("2026-12-18", "2026-12-18")).toBe(false);
    expect(isOverdue(null, "2026-12-18")).toBe(false);
  });

  it("lists only the actions with something to do, in their order", () => {
    const actions = neededActions(summary({ invoices_unpaid_count: 2, invoices_unpaid_total: "1500", products_below_stock_min_count: 3 }));
    expect(actions.map((a) => [a.label, a.href])).toEqual([
      ["Facturi neîncasate", "/facturi?filtru=neplatite"],
      ["Produse sub stoc minim", "/produse-servicii"],
    ]);
    expect(actions[0].note).toBe("1.500 RON de încasat");
  });

  it("leaves won and lost out of the pipeline and measures bars against the largest count", () => {
    const bars = pipelineBars([
      { stage: "lead", label: "Lead", count: 4, total_value: "10" },
      { stage: "proposal", label: "Propunere", count: 2, total_value: "5" },
      { stage: "won", label: "Câștigat", count: 9, total_value: "1" },
      { stage: "lost", label: "Pierdut", count: 9, total_value: "1" },
    ]);
    expect(bars.map((b) => [b.stage, b.widthPercent])).toEqual([
      ["lead", 100],
      ["proposal", 50],
    ]);
    expect(pipelineBars([{ stage: "lead", label: "Lead", count: 0, total_value: "0" }])[0].widthPercent).toBe(0);
  });
});
