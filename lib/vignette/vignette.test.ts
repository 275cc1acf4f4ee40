import { describe, expect, it } from "vitest";
import { countryCodes, countryDisplayName, countryFlagEmoji, preferredCountryCodes, searchCountries } from "./countries";
import { formatPlate, normalizePlate, plateFormatExample, plateTextSize, validatePlateFormat } from "./plates";
import { parseVignetteOrder, tollShopPath } from "./records";

describe("plates by registration country", () => {
  it.each([
    ["b 12 abc", "ro", { known: true, valid: true }, "B 12 ABC"],
    ["B123ABC", "RO", { known: true, valid: true }, "B 123 ABC"],
    ["B1ABC", "RO", { known: true, valid: false }, "B 1 ABC"],
    ["CB1234AB", "BG", { known: true, valid: true }, "CB 1234 AB"],
    ["12AB345", "BG", { known: true, valid: false }, "12 AB 345"],
    ["ABCD123", "HU", { known: true, valid: true }, "AB CD 123"],
    ["ABC123", "HU", { known: true, valid: true }, "ABC 123"],
    ["ab-123-cd", "FR", { known: true, valid: true }, "AB-123-CD"],
    ["34 ABC 1234", "TR", { known: true, valid: true }, "34 ABC 1234"],
    ["AB12CDE", "GB", { known: true, valid: true }, "AB12 CDE"],
    ["AB1CDE", "GB", { known: true, valid: false }, "AB 1 CDE"],
    ["M-AB 1234", "DE", { known: false, valid: true }, "MAB 1234"],
    ["W12345A", "AT", { known: false, valid: true }, "W 12345 A"],
    ["", "RO", { known: true, valid: false }, ""],
    ["XY 99", "", { known: false, valid: true }, "XY 99"],
  ])("%s in %s", (plate, country, check, shown) => {
    expect(validatePlateFormat(plate, country)).toEqual(check);
    expect(formatPlate(plate, country)).toBe(shown);
  });

  it("normalizes to letters and digits in upper case", () => {
    expect(normalizePlate(" b-123 xyz ")).toBe("B123XYZ");
    expect(normalizePlate(undefined)).toBe("");
  });

  it.each([
    ["gb", "AB12 CDE"],
    ["RO", "B 12 ABC"],
    ["ES", "AB 123 CD"],
    ["", "AB 123 CD"],
  ])("the example plate of %s", (country, example) => expect(plateFormatExample(country)).toBe(example));

  it.each([
    ["B 12 ABC", "large"],
    ["CB 1234 AB", "medium"],
    ["34 ABC 1234", "small"],
  ])("the type size of %s", (text, size) => expect(plateTextSize(text)).toBe(size));
});

describe("countries", () => {
  it.each([
    ["ro", "🇷🇴"],
    [" gb ", "🇬🇧"],
    ["ROU", "🌐"],
    ["", "🌐"],
    ["1A", "🌐"],
  ])("the flag of %j", (code, flag) => expect(countryFlagEmoji(code)).toBe(flag));

  it("lists the 243 countries with the preferred 18 first", () => {
    const all = searchCountries("ro", "  ");
    expect(all).toHaveLength(243);
    expect(countryCodes).toHaveLength(243);
    expect(all.slice(0, 18).map((c) => c.code)).toEqual(preferredCountryCodes);
    expect(all.some((c) => c.code === "AQ")).toBe(false);
  });

  it("finds countries by folded name or by code", () => {
    expect(searchCountries("ro", "rom").map((c) => c.code)).toContain("RO");
    expect(searchCountries("ro", "romania")[0]).toMatchObject({ code: "RO", name: "România" });
    expect(searchCountries("en", "gb").map((c) => c.code)).toContain("GB");
  });

  it("names a country in the locale, Serbian in Latin script, and falls back to the code", () => {
    expect(countryDisplayName("DE", "ro")).toBe("Germania");
    expect(countryDisplayName("DE", "sr")).toBe("Nemačka");
    expect(countryDisplayName("ZZ", "ro")).toMatch(/ZZ|Regiune necunoscută/);
  });
});

describe("order records", () => {
  const order = { token: "t", status: "paid", country_code: "BG", duration_label: "7 zile", plate_number: "B12ABC", valid_from: "", valid_until: "", provider_ref: "", total_price: "40.00", currency: "RON" };

  it("accepts a whole record and refuses a missing field or a seventh status", () => {
    expect(parseVignetteOrder(order)).toEqual(order);
    const { currency: _dropped, ...partial } = order;
    expect(() => parseVignetteOrder(partial)).toThrow(/currency/);
    expect(() => parseVignetteOrder({ ...order, status: "shipped" })).toThrow(/shipped/);
  });

  it("finds a shop page by its slug", () => {
    expect(tollShopPath()).toBe("/bulgaria");
    expect(tollShopPath("trecere-pod")).toBe("/trecere-pod");
  });
});
