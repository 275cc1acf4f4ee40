import { describe, expect, it } from "vitest";
import { assetBody, canAddAsset, canSaveLeasing, emptyAssetForm, emptyLeasingForm, leasingBody } from "./asset-form";

describe("the fixed-asset and leasing forms", () => {
  const filled = { ...emptyAssetForm("2026-12-18"), inventory_number: "MF-0009", name: "Laptop", acquisition_value: "5200.50" };

  it.each([
    ["all three rules hold", filled, true],
    ["a value of 0", { ...filled, acquisition_value: "0" }, false],
    ["a blank inventory number", { ...filled, inventory_number: "  " }, false],
    ["a blank name", { ...filled, name: "" }, false],
  ])("Adaugă when %s: %s", (_n, f, ok) => {
    expect(canAddAsset(f)).toBe(ok);
  });

  it("sends every field, the untouched ones with their defaults", () => {
    expect(assetBody(filled)).toEqual({
      inventory_number: "MF-0009",
      name: "Laptop",
      acquisition_date: "2026-12-18",
      commissioning_date: "2026-12-18",
      acquisition_value: 5200.5,
      residual_value: 0,
      useful_life_months: 60,
      method: "linear",
    });
  });

  it("the leasing form shows 12 months and empty amounts, and needs a number and a financed value", () => {
    const f = emptyLeasingForm("2026-12-18");
    expect([f.months, f.financed_value, f.advance, f.residual_value, f.annual_interest_pct]).toEqual(["12", "", "", "", ""]);
    expect(canSaveLeasing({ ...f, contract_number: "L-1" })).toBe(false);
    expect(canSaveLeasing({ ...f, contract_number: "L-1", financed_value: "0" })).toBe(false);
    expect(canSaveLeasing({ ...f, contract_number: "L-1", financed_value: "60000" })).toBe(true);
    expect(leasingBody({ ...f, contract_number: "L-1", financed_value: "60000", advance: "6000" })).toMatchObject({ financed_value: 60000, advance: 6000, residual_value: 0, months: 12 });
  });
});
