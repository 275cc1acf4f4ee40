import { describe, expect, it } from "vitest";
import { currencyInput, emptyInstrumentForm, instrumentAmount, instrumentError } from "./instrument-rules";

const form = (over: Partial<ReturnType<typeof emptyInstrumentForm>>) => ({ ...emptyInstrumentForm("2026-12-18"), ...over });

describe("payment instruments", () => {
  it.each([
    ["an empty series and no due date: only the series is told", form({}), "Seria/numărul e obligatoriu."],
    ["a blank series", form({ series_number: "  ", due_date: "2027-01-10", amount: "5" }), "Seria/numărul e obligatoriu."],
    ["no due date", form({ series_number: "BT 1", amount: "5" }), "Scadența e obligatorie."],
    ["an amount of 0", form({ series_number: "BT 1", due_date: "2027-01-10", amount: "0" }), "Suma trebuie > 0."],
    ["no amount", form({ series_number: "BT 1", due_date: "2027-01-10" }), "Suma trebuie > 0."],
    ["everything filled", form({ series_number: "BT 1", due_date: "2027-01-10", amount: "0.01" }), null],
  ])("%s", (_n, f, error) => {
    expect(instrumentError(f)).toBe(error);
  });

  it.each([
    ["eurx", "EUR"],
    ["ron", "RON"],
    ["u", "U"],
  ])("the currency %s is kept as %s", (typed, kept) => {
    expect(currencyInput(typed)).toBe(kept);
  });

  it.each([
    ["1500", "RON", "1.500,00 RON"],
    ["1500.125", "EUR", "1.500,125 EUR"],
    [0.5, "RON", "0,50 RON"],
  ])("the amount %s %s shows as %s", (amount, currency, text) => {
    expect(instrumentAmount(amount, currency)).toBe(text);
  });
});
