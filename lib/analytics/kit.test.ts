import { afterEach, describe, expect, it, vi } from "vitest";
import type { InsightsOverview } from "@/lib/api/insights";
import { abcIsEmpty, conversionDelta, dsoTone, lastInvoiceAge, marginTone, newVsReturningSlices, overviewCsv, presetRange, salesNetDelta, targetBar, timeAgo } from "./kit";

afterEach(() => vi.useRealTimers());

describe("period presets in local calendar dates", () => {
  it.each([
    ["15 May", new Date(2026, 4, 15, 12), { "6m": ["2025-12-01", "2026-05-15"], quarter: ["2026-04-01", "2026-05-15"], year: ["2026-01-01", "2026-05-15"], last_year: ["2025-01-01", "2025-12-31"] }],
    ["10 January", new Date(2026, 0, 10, 9), { "6m": ["2025-08-01", "2026-01-10"], quarter: ["2026-01-01", "2026-01-10"], year: ["2026-01-01", "2026-01-10"], last_year: ["2025-01-01", "2025-12-31"] }],
    ["31 December, late evening", new Date(2026, 11, 31, 23, 45), { "6m": ["2026-07-01", "2026-12-31"], quarter: ["2026-10-01", "2026-12-31"], year: ["2026-01-01", "2026-12-31"], last_year: ["2025-01-01", "2025-12-31"] }],
  ])("on %s", (_name, now, expected) => {
    for (const [preset, [from, to]] of Object.entries(expected)) {
      expect(presetRange(preset, now), preset).toEqual({ from, to });
    }
  });
});

describe("ages", () => {
  const now = new Date("2026-12-18T12:00:00Z");
  it.each([
    [20_000, "acum"],
    [29_999, "acum"],
    [30_000, "acum 1 min"],
    [59 * 60_000, "acum 59 min"],
    [60 * 60_000, "acum 1h"],
    [89 * 60_000, "acum 1h"],
    [90 * 60_000, "acum 2h"],
    [23 * 3_600_000, "acum 23h"],
    [36 * 3_600_000, "acum 2 zile"],
  ])("timeAgo %s ms ago", (ms, text) => expect(timeAgo(now.getTime() - ms, now)).toBe(text));

  it.each([
    [0, "acum azi"],
    [12, "acum 12 zile"],
    [45, "acum 2 luni"],
    [400, "acum 1 ani"],
    [800, "acum 2 ani"],
  ])("a last invoice %s days ago", (days, text) => expect(lastInvoiceAge(new Date(now.getTime() - days * 86_400_000).toISOString(), now)).toBe(text));

  it("shows a dash for a missing last invoice", () => expect(lastInvoiceAge(null, now)).toBe("—"));
});

describe("overview figures and thresholds", () => {
  it("computes the sales delta with one decimal, none without a previous figure", () => {
    expect(salesNetDelta("1150", "1000")).toBe(15);
    expect(salesNetDelta("1000", "3000")).toBe(-66.7);
    expect(salesNetDelta("1150", "0")).toBeNull();
  });

  it("computes the conversion change in points", () => {
    expect(conversionDelta(42.5, 40)).toBe(2.5);
    expect(conversionDelta(40, 42.55)).toBe(-2.5);
  });

  it.each([
    [30, "emerald"],
    [29.9, "amber"],
    [10, "amber"],
    [9.9, "red"],
  ])("a margin of %s is %s", (margin, tone) => expect(marginTone(margin)).toBe(tone));

  it.each([
    [45, "emerald"],
    [46, "amber"],
  ])("a DSO of %s is %s", (dso, tone) => expect(dsoTone(dso)).toBe(tone));

  it("fills the target bar at most fully, green from 100 %", () => {
    expect(targetBar(130)).toEqual({ fillPercent: 100, reached: true });
    expect(targetBar(64)).toEqual({ fillPercent: 64, reached: false });
  });

  it("leaves a zero part out of the ring and finds an ABC answer without products empty", () => {
    expect(newVsReturningSlices({ new: 0, returning: 4 }).map((s) => s.label)).toEqual(["Recurenți"]);
    expect(abcIsEmpty([{ count: 0 }, { count: 0 }, { count: 0 }])).toBe(true);
    expect(abcIsEmpty([{ count: 0 }, { count: 1 }])).toBe(false);
  });
});

describe("the overview's CSV", () => {
  it("is the exact text with a byte-order mark, line feeds and agent names quoted safely", () => {
    const overview = {
      sales: { net: "1150.00", gross: "1368.50", incasat: "900.00", de_incasat: "468.50", nr_facturi: 4, trend: [] },
      offers: { conversion_rate: 42.5 },
      opportunities: { win_rate: 33.3, weighted_value: "5000.00" },
      receivables: { total: "468.50" },
      by_agent: [
        { agent: 'Ion "Nelu" Pop', gross: "1000.00", nr: 3 },
        { agent: "Maria", gross: "368.50", nr: 1 },
      ],
    } as unknown as InsightsOverview;
    expect(overviewCsv(overview)).toBe(
      "\uFEFFIndicator,Valoare\nVânzări net,1150.00\nTotal facturat,1368.50\nÎncasat,900.00\nDe încasat,468.50\nNr. facturi,4\n" +
        "Conversie oferte %,42.5\nRată câștig oportunități %,33.3\nPipeline ponderat,5000.00\nCreanțe total,468.50\n\n" +
        'Agent,Facturat,Nr facturi\n"Ion ""Nelu"" Pop",1000.00,3\n"Maria",368.50,1',
    );
  });
});
