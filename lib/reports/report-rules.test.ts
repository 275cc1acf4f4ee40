import { describe, expect, it } from "vitest";
import { barHeightPercent, daysOverdueTone, presetPeriod, profitTone, vatRateText, type PeriodPreset } from "./report-rules";

describe("report periods are local calendar dates", () => {
  it.each([
    ["15 May", new Date(2026, 4, 15, 23, 50), { month: ["2026-05-01", "2026-05-15"], quarter: ["2026-04-01", "2026-05-15"], year: ["2026-01-01", "2026-05-15"], last_year: ["2025-01-01", "2025-12-31"] }],
    ["31 December", new Date(2026, 11, 31, 8), { month: ["2026-12-01", "2026-12-31"], quarter: ["2026-10-01", "2026-12-31"], year: ["2026-01-01", "2026-12-31"], last_year: ["2025-01-01", "2025-12-31"] }],
    ["1 January", new Date(2027, 0, 1, 0, 10), { month: ["2027-01-01", "2027-01-01"], quarter: ["2027-01-01", "2027-01-01"], year: ["2027-01-01", "2027-01-01"], last_year: ["2026-01-01", "2026-12-31"] }],
  ])("on %s", (_n, now, expected) => {
    for (const [preset, [from, to]] of Object.entries(expected)) expect(presetPeriod(preset as PeriodPreset, now)).toEqual({ from, to });
  });
});

describe("report figures", () => {
  it.each([
    [50, [50, 100], 50],
    [100, [50, 100], 100],
    [0.5, [0, 0.5], 50],
    [0, [0, 0], 0],
    [-20, [-20, 10], 0],
    ["300.50", ["300.50", "601"], 50],
  ])("a bar of %s against %j is %s%% high", (net, nets, height) => {
    expect(barHeightPercent(net, nets)).toBeCloseTo(height);
  });

  it.each([
    [30, null],
    [31, "amber"],
    [45, "amber"],
    [90, "amber"],
    [95, "red"],
  ])("%i days late is %s", (days, tone) => {
    expect(daysOverdueTone(days)).toBe(tone);
  });

  it.each([
    [0, "green"],
    ["0.00", "green"],
    [12.5, "green"],
    [-0.01, "red"],
  ])("a vehicle profit of %s is %s", (profit, tone) => {
    expect(profitTone(profit)).toBe(tone);
  });

  it("shows a VAT rate with two decimals", () => {
    expect([vatRateText(21), vatRateText("11"), vatRateText(9.5)]).toEqual(["21,00%", "11,00%", "9,50%"]);
  });
});
