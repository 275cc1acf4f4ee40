import { describe, expect, it } from "vitest";
import { formatMoney } from "./money";

describe("formatMoney", () => {
  it.each([
    [[1234.5], "1.234,50"],
    [["1234.5", "RON"], "1.234,50 RON"],
    [["abc"], "0,00"],
    [[""], "0,00"],
    [[null], "0,00"],
    [[Infinity, "RON"], "0,00 RON"],
    [[5, "EUR", { decimals: 0 }], "5 EUR"],
    [[-1999.999, "RON"], "-2.000,00 RON"],
    [["1000000"], "1.000.000,00"],
    [[0.5, undefined, { decimals: 3 }], "0,500"],
  ] as [Parameters<typeof formatMoney>, string][])("formats %j as %s", (args, expected) => {
    expect(formatMoney(...args).replace(/\u2212/g, "-")).toBe(expected);
  });
});
