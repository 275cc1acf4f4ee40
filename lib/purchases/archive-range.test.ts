import { describe, expect, it } from "vitest";
import { archiveFileName, ARCHIVE_PRESETS, presetRange } from "./archive-range";

describe("received-invoice archive period", () => {
  const today = new Date(2026, 11, 18);
  it.each([
    [1, "2026-11-18"],
    [2, "2026-10-18"],
    [3, "2026-09-18"],
    [6, "2026-06-18"],
    [12, "2025-12-18"],
  ])("%i month(s) back from 18 December starts on %s", (months, from) => {
    expect(presetRange(months, today)).toEqual({ from, to: "2026-12-18" });
  });

  it("offers the five presets in order", () => {
    expect(ARCHIVE_PRESETS.map((p) => p.months)).toEqual([1, 2, 3, 6, 12]);
  });

  it.each([
    [new Date(2026, 2, 31), 1, "2026-02-28"],
    [new Date(2028, 2, 31), 1, "2028-02-29"],
    [new Date(2026, 4, 31), 3, "2026-02-28"],
    [new Date(2026, 0, 31), 2, "2025-11-30"],
  ])("a day the earlier month lacks becomes its last day (%s minus %i)", (day, months, from) => {
    expect(presetRange(months, day).from).toBe(from);
  });

  it.each([
    ["2026-01-01", "2026-03-31", "facturi-primite_2026-01-01_2026-03-31.zip"],
    ["2026-01-01", "", "facturi-primite_2026-01-01_azi.zip"],
    ["", "2026-03-31", "facturi-primite_inceput_2026-03-31.zip"],
  ])("names the archive of %s → %s", (from, to, name) => {
    expect(archiveFileName(from, to)).toBe(name);
  });
});
