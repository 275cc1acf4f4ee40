import { describe, expect, it } from "vitest";
import { checkedLookupKey, looksLikeRomanianTaxId, lookupFill, lookupSourceLabel, searchableText, showsLookupButton } from "./company-lookup";

describe("tax-id lookups in the customer dialog", () => {
  it.each([
    ["RO12345678", true],
    ["ro 12345678", true],
    ["12", true],
    ["1234567890", true],
    ["12345678901", false],
    ["1", false],
    ["RO  123", false],
    ["Alfa Distribution", false],
    ["  RO16000001  ", true],
  ])("%s looks like a tax id: %s", (text, expected) => {
    expect(looksLikeRomanianTaxId(text)).toBe(expected);
  });

  it.each([
    ["RO 160-001", "RO", { key: "160001" }],
    ["R1", "RO", { error: "Introdu un CUI valid." }],
    ["fr 123 456", "FR", { key: "FR123456" }],
    ["g b", "GB", { error: "Introdu un număr de TVA valid." }],
  ])("%s in %s is looked up as %j", (text, country, expected) => {
    expect(checkedLookupKey(text, country)).toEqual(expected);
  });

  it("the lookup button shows from 5 digits at home and 3 letters or digits abroad", () => {
    expect(showsLookupButton("RO1234", "RO")).toBe(false);
    expect(showsLookupButton("RO12345", "RO")).toBe(true);
    expect(showsLookupButton("F-R", "FR")).toBe(false);
    expect(showsLookupButton("FR1", "FR")).toBe(true);
  });

  it("the register search starts from two characters of trimmed text", () => {
    expect(searchableText(" a ")).toBeNull();
    expect(searchableText(" al ")).toBe("al");
  });

  it("a register answer fills only the fields it gives, and always the VAT box", () => {
    expect(lookupFill({ denumire: " ALFA SRL ", cui: "16000001", regCom: "", judet: null, platitorTVA: "Da", country: "ro" })).toEqual({
      name: "ALFA SRL",
      cui: "16000001",
      country: "RO",
      is_vat_payer: true,
    });
    expect(lookupFill({ denumire: "BETA", platitorTVA: "Nu" }).is_vat_payer).toBe(false);
    expect(lookupFill({}).is_vat_payer).toBe(false);
  });

  it.each([
    ["vies", "VIES (UE)"],
    ["hmrc", "HMRC (UK)"],
    ["anaf", "ANAF"],
    ["onrc", "registrul de firme"],
    [null, "registrul de firme"],
  ])("source %s reads %s", (source, label) => {
    expect(lookupSourceLabel(source)).toBe(label);
  });
});
