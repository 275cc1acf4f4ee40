import { describe, expect, it } from "vitest";
import { offeredPaymentMethods, parseVatRates, shownDefaultPaymentMethod, togglePaymentMethod } from "./invoicing-settings";
import { PAYMENT_METHODS } from "@/lib/api/settings";

describe("invoicing settings", () => {
  it.each([
    ["0, 5, x, 9", [0, 5, 9]],
    ["0,5,9,11,21", [0, 5, 9, 11, 21]],
    [" 5.5 , , 19 ", [5.5, 19]],
    ["", []],
    ["abc", []],
  ])("the rates typed as %j are %j", (text, rates) => {
    expect(parseVatRates(text)).toEqual(rates);
  });

  it("unticking starts from all methods; unticking the last ticked one changes nothing; all ticked is stored as []", () => {
    expect(togglePaymentMethod([], "cash")).toEqual(PAYMENT_METHODS.filter((m) => m !== "cash"));
    expect(togglePaymentMethod(["card"], "card")).toEqual(["card"]);
    expect(togglePaymentMethod(["card"], "cash")).toEqual(["cash", "card"]);
    expect(togglePaymentMethod(PAYMENT_METHODS.filter((m) => m !== "other"), "other")).toEqual([]);
  });

  it("a stored default that is not enabled shows the first enabled method", () => {
    expect(shownDefaultPaymentMethod("bank_transfer", ["card", "cash"])).toBe("cash");
    expect(shownDefaultPaymentMethod("card", ["card", "cash"])).toBe("card");
    expect(shownDefaultPaymentMethod("Transfer bancar", [])).toBe("bank_transfer");
    expect(offeredPaymentMethods([])).toHaveLength(10);
  });
});
