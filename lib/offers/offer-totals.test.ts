import { describe, expect, it } from "vitest";
import { money2, numberOrZero, offerLineTotal, offerTotals } from "./offer-totals";

describe("new-offer totals", () => {
  it.each([
    ["3 × 33.33 at 19 %", { quantity: "3", unit_price: "33.33", vat_rate: "19" }, 118.99],
    ["1 × 2.675 at 0 % rounds half up", { quantity: 1, unit_price: 2.675, vat_rate: 0 }, 2.68],
    ["unparsable numbers count as 0", { quantity: "abc", unit_price: "10", vat_rate: "19" }, 0],
    ["an unparsable VAT counts as 0 %", { quantity: "2", unit_price: "10", vat_rate: "x" }, 20],
  ])("line total: %s", (_name, line, expected) => {
    expect(offerLineTotal(line)).toBe(expected);
  });

  it.each([
    ["3 × 33.33 at 19 %", [{ quantity: 3, unit_price: 33.33, vat_rate: 19 }], { subtotal: 99.99, vat: 19, total: 118.99 }],
    [
      // Rounded per line these would be 0.01 + 0.01 + 0.01 of VAT; summed first they are 0.02.
      "cent-sized lines are not rounded one by one",
      [
        { quantity: 1, unit_price: 0.03, vat_rate: 19 },
        { quantity: 1, unit_price: 0.03, vat_rate: 19 },
        { quantity: 1, unit_price: 0.03, vat_rate: 19 },
      ],
      { subtotal: 0.09, vat: 0.02, total: 0.11 },
    ],
    ["no lines", [], { subtotal: 0, vat: 0, total: 0 }],
    ["an empty quantity", [{ quantity: "", unit_price: "5", vat_rate: "19" }], { subtotal: 0, vat: 0, total: 0 }],
  ])("footer: %s", (_name, lines, expected) => {
    expect(offerTotals(lines)).toEqual(expected);
  });

  it("sends unparsable numbers as 0", () => {
    expect(["2", " 1.5 ", "", "x", 3, null].map(numberOrZero)).toEqual([2, 1.5, 0, 0, 3, 0]);
  });
});

describe("amounts shown with two decimals", () => {
  it.each([
    ["2.675", "RON", "2,68 RON"],
    [1234.5, undefined, "1.234,50"],
    ["", "EUR", "0,00 EUR"],
  ])("%j → %s", (value, currency, shown) => {
    expect(money2(value, currency)).toBe(shown);
  });
});
