import { describe, expect, it } from "vitest";
import { canSaveDeclaration, declarationBody, emptyDeclaration, emptyGoodsLine, upperPlate, weightText } from "./declaration-form";

describe("the e-Transport declaration form", () => {
  it.each([
    ["1250.600", "1251 kg"],
    ["1250.4", "1250 kg"],
    ["1250.5", "1251 kg"],
    ["1250.495", "1250 kg"],
    ["0", "0 kg"],
    [null, "0 kg"],
  ])("a total weight of %s shows as %s", (kg, text) => {
    expect(weightText(kg)).toBe(text);
  });

  it.each([
    ["b 12 abc", "B 12 ABC"],
    ["cj-01-xyz", "CJ-01-XYZ"],
  ])("the plate %s is kept as %s", (typed, kept) => {
    expect(upperPlate(typed)).toBe(kept);
  });

  it("a minimal declaration leaves out the optional keys and sends RO and RON", () => {
    const form = { ...emptyDeclaration("2026-12-18"), vehicle_plate: "B 1 ABC", goods: [{ ...emptyGoodsLine(), product_name: "Ciment" }] };
    expect(declarationBody(form)).toEqual({
      operation_type: "domestic",
      transport_date: "2026-12-18",
      pickup_address: "",
      delivery_address: "",
      pickup_country: "RO",
      delivery_country: "RO",
      vehicle_plate: "B 1 ABC",
      driver_name: "",
      goods_currency: "RON",
      goods: [{ product_name: "Ciment", quantity: 1, unit: "buc", unit_value: 0, weight_kg: 0 }],
    });
    const full = declarationBody({ ...form, estimated_arrival_date: "2026-12-19", trailer_plate: "B 2 REM", driver_cnp: "1800101400011", goods: [{ ...form.goods[0], nc_code: "2523" }] });
    expect(full).toMatchObject({ estimated_arrival_date: "2026-12-19", trailer_plate: "B 2 REM", driver_cnp: "1800101400011", goods: [{ nc_code: "2523" }] });
  });

  it("cannot be saved while a product name is blank or a request runs", () => {
    const named = { ...emptyGoodsLine(), product_name: "Ciment" };
    const base = emptyDeclaration("2026-12-18");
    expect(canSaveDeclaration({ ...base, goods: [named] }, false)).toBe(true);
    expect(canSaveDeclaration({ ...base, goods: [named, { ...emptyGoodsLine(), product_name: "  " }] }, false)).toBe(false);
    expect(canSaveDeclaration({ ...base, goods: [named] }, true)).toBe(false);
  });
});
