import { describe, expect, it } from "vitest";
import { declarationFileName, formatD300Number, periodText, saftFileName, shortMonthLabel, taxRatePercent } from "./format";

describe("accounting texts", () => {
  it.each([
    [2026, 3, "D300", "D300_2026_03.xml", "2026-03"],
    [2026, 12, "D390", "D390_2026_12.xml", "2026-12"],
    [2027, 1, "D300", "D300_2027_01.xml", "2027-01"],
  ])("%i-%i: file name and period with a two-digit month", (year, month, code, file, period) => {
    expect(declarationFileName(code, year, month)).toBe(file);
    expect(periodText(year, month)).toBe(period);
  });

  it("names the SAF-T file after the export's first day", () => {
    expect(saftFileName("2026-01-01")).toBe("SAF-T_2026-01_baza.xml");
  });

  it.each([
    [2026, 1, "Ian 2026"],
    [2026, 3, "Mar 2026"],
    [2026, 5, "Mai 2026"],
    [2025, 12, "Dec 2025"],
  ])("short month name of %i-%i", (year, month, text) => {
    expect(shortMonthLabel(year, month)).toBe(text);
  });

  it.each([
    [0.16, "16%"],
    [0.01, "1%"],
    [0.285, "29%"],
    ["0.16", "16%"],
    [0, "0%"],
  ])("the tax rate %s shows as %s", (rate, text) => {
    expect(taxRatePercent(rate)).toBe(text);
  });

  it.each([
    [12345.5, "12.345,5"],
    [1234, "1.234"],
    [0.1234, "0,123"],
    [2100, "2.100"],
    ["19.05", "19,05"],
    [0, "0"],
  ])("the D300 figure %s shows as %s", (value, text) => {
    expect(formatD300Number(value)).toBe(text);
  });
});
