import { describe, expect, it } from "vitest";
import { formatRoDate, formatRoDateMinutes } from "./display-dates";

describe("formatRoDate", () => {
  it.each([
    ["2026-12-18", "18.12.2026"],
    ["2026-01-05T23:30:00Z", "05.01.2026"],
    ["2024-02-29", "29.02.2024"],
    [null, "—"],
    [undefined, "—"],
    ["", "—"],
    ["18.12.2026", "—"],
  ])("shows %j as %s", (iso, shown) => {
    expect(formatRoDate(iso)).toBe(shown);
  });
});

describe("formatRoDateMinutes", () => {
  it.each([
    [new Date(2026, 11, 18, 14, 5).toISOString(), "18.12.2026, 14:05"],
    [new Date(2026, 0, 2, 0, 0).toISOString(), "02.01.2026, 00:00"],
    [null, "—"],
    ["not a date", "—"],
  ])("shows %j as %s", (value, shown) => {
    expect(formatRoDateMinutes(value)).toBe(shown);
  });
});
