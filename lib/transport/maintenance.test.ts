import { describe, expect, it } from "vitest";
import { intervalText, lineTotal, money2, nextDueText, partLineBodies, partsTotal, remainingText } from "./maintenance";

describe("plan texts", () => {
  it.each([
    [{ km_remaining: 250, days_remaining: -3 }, "250 km · \u22123 zile"],
    [{ km_remaining: -1200, days_remaining: null }, "\u22121200 km"],
    [{ km_remaining: null, days_remaining: 12 }, "12 zile"],
    [{ km_remaining: null, days_remaining: null }, "—"],
  ])("remaining %o", (plan, text) => expect(remainingText(plan)).toBe(text));

  it.each([
    [{ interval_km: 30000, interval_days: 365 }, "30000 km / 365 zile"],
    [{ interval_km: null, interval_days: 180 }, "180 zile"],
    [{ interval_km: null, interval_days: null }, "—"],
  ])("interval %o", (plan, text) => expect(intervalText(plan)).toBe(text));

  it("joins the next due kilometres and date", () => {
    expect(nextDueText({ next_due_km: 150000, next_due_at: "2027-01-10" })).toBe("150000 km · 2027-01-10");
    expect(nextDueText({ next_due_km: null, next_due_at: null })).toBe("—");
  });
});

describe("parts totals in exact decimals", () => {
  const line = (quantity: string, unit_cost: string) => ({ key: 0, product_id: null, warehouse_id: null, description: "", quantity, unit_cost });
  it.each([
    [[line("2", "35.5")], "71,00", 71],
    [[line("0.5", "2.01")], "1,01", 1.01],
    [[line("1", "0.1"), line("1", "0.2")], "0,30", 0.3],
    [[line("", "10"), line("3", "")], "0,00", 0],
  ])("%o", (lines, shown, sent) => {
    expect(money2(partsTotal(lines))).toBe(shown);
    expect(partsTotal(lines)).toBe(sent);
  });

  it("rounds each line half up to cents", () => expect(lineTotal({ quantity: "0.5", unit_cost: "2.01" })).toBe(1.01));

  it("sends quantities and costs as numbers", () => {
    expect(partLineBodies([{ ...line("2", "35.5"), product_id: 7, warehouse_id: 3, description: "Filtru" }])).toEqual([
      { product_id: 7, warehouse_id: 3, description: "Filtru", quantity: 2, unit_cost: 35.5 },
    ]);
  });
});
