import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { exciseTotalText, monthToDate, txnTimeText } from "./fuel";

describe("fuel texts", () => {
  it.each([
    ["2026-12-03T07:45:12Z", "2026-12-03 07:45"],
    ["2026-12-03T23:59:59+02:00", "2026-12-03 23:59"],
  ])("transaction time %s", (iso, text) => expect(txnTimeText(iso)).toBe(text));

  it.each([
    [null, "0"],
    [undefined, "0"],
    ["125.40", "125.40"],
  ])("excise total %s", (total, text) => expect(exciseTotalText(total)).toBe(text));
});

describe("report dates in Bucharest", () => {
  // Bucharest runs two hours ahead of UTC in winter: these instants sit around local midnight.
  const savedTz = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = "Europe/Bucharest";
  });
  afterAll(() => {
    if (savedTz === undefined) delete process.env.TZ;
    else process.env.TZ = savedTz;
  });
  it.each([
    ["2026-11-30T22:30:00Z", { from: "2026-12-01", to: "2026-12-01" }],
    ["2026-11-30T21:30:00Z", { from: "2026-11-01", to: "2026-11-30" }],
    ["2026-12-18T10:00:00Z", { from: "2026-12-01", to: "2026-12-18" }],
  ])("%s", (instant, range) => expect(monthToDate(new Date(instant))).toEqual(range));
});
