import { describe, expect, it } from "vitest";
import { companySummary, cuiDigits, profileSummary } from "./summaries";

describe("account page summaries", () => {
  it.each([
    [{ full_name: "Popescu Ana", email: "ana@firma.ro" }, "Popescu Ana – ana@firma.ro"],
    [{ full_name: "", email: "ana@firma.ro" }, "ana@firma.ro"],
    [{ full_name: null, email: "" }, "Datele utilizatorului nu sunt completate"],
    [null, "Datele utilizatorului nu sunt completate"],
  ])("summarises the user %j as %j", (user, expected) => {
    expect(profileSummary(user)).toBe(expected);
  });

  it.each([
    [{ name: "Firma SRL", city: "Iași", address: "Str. X 1" }, "Firma SRL, Iași, Str. X 1"],
    [{ name: "Firma SRL", city: "", address: "" }, "Firma SRL"],
    [{ name: "", city: "", address: "" }, "Datele firmei nu sunt completate"],
  ])("summarises the company %j as %j", (company, expected) => {
    expect(companySummary(company)).toBe(expected);
  });

  it("counts the digits of a tax id", () => {
    expect(cuiDigits("RO1")).toBe(1);
    expect(cuiDigits("RO 16")).toBe(2);
  });
});
