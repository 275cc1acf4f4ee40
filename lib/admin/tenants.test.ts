import { describe, expect, it } from "vitest";
import { canSaveTenant, deleteNameMatches, stripeFeeOverride, tenantPlace, tenantSmsText, vatCodeFor } from "./tenants";

describe("tenant rules", () => {
  it.each([
    ["12345678", "RO12345678"],
    ["RO12345678", "RO12345678"],
    ["ro12345678", "ro12345678"],
    [" 123 456 ", "RO123456"],
  ])("a VAT payer with CUI %j gets VAT code %j", (cui, vat) => {
    expect(vatCodeFor(cui)).toBe(vat);
  });

  it.each([
    ["", -1],
    ["  ", -1],
    ["2.5", 2.5],
    ["0", 0],
    ["abc", 0],
  ])("fee override %j is sent as %d", (text, fee) => {
    expect(stripeFeeOverride(text)).toBe(fee);
  });

  it.each([
    ["Demo Construct SRL", true],
    ["  Demo Construct SRL  ", true],
    ["demo construct srl", false],
    ["Demo Construct", false],
    [null, false],
  ])("typing %j confirms the permanent delete: %s", (typed, ok) => {
    expect(deleteNameMatches(typed, "Demo Construct SRL")).toBe(ok);
  });

  it("needs two trimmed characters of name and CUI", () => {
    expect(canSaveTenant(" A ", "12")).toBe(false);
    expect(canSaveTenant("AB", " 1 ")).toBe(false);
    expect(canSaveTenant("AB", "12")).toBe(true);
  });

  it("shows the place and the SMS cell", () => {
    expect(tenantPlace({ city: "Iași", county: "Iași" })).toBe("Iași, Iași");
    expect(tenantPlace({ city: "", county: "" })).toBe("—");
    const sms = { sms_enabled: true, sms_sent_count: 12, sms_unbilled_cents: 180, sms_currency: "RON" };
    expect(tenantSmsText(sms)).toBe("12 buc. · 1.80 RON");
    expect(tenantSmsText({ ...sms, sms_unbilled_cents: 0 })).toBe("12 buc.");
    expect(tenantSmsText({ ...sms, sms_enabled: false })).toBe("off");
  });
});
