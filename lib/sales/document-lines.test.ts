import { describe, expect, it } from "vitest";
import { invoiceItemsFromLines, recurrencePayload } from "./document-payload";
import { emptyLine, issuedQuantity, parseTypedNumber, vatChoices, type DocumentLine } from "./document-lines";
import { defaultRecurrence, shiftExcluded } from "./recurrence";

describe("typing quantities and prices", () => {
  it.each([
    ["1,5", "1.5", 1.5],
    ["-3", "3", 3],
    ["1.2.3", "1.23", 1.23],
    ["1,2,3", "1.23", 1.23],
    ["12 buc", "12", 12],
    ["", "", null],
    [".", ".", null],
  ])("%j reads as %j (%s)", (typed, text, value) => {
    expect(parseTypedNumber(typed)).toEqual({ text, value });
  });

  it("an empty or zero quantity is issued as 1", () => {
    expect([null, 0, undefined, Number.NaN, 2.5].map(issuedQuantity)).toEqual([1, 1, 1, 1, 2.5]);
  });

  it("VAT choices are the company's rates plus the row's own, ascending", () => {
    expect(vatChoices([5, 19], 21)).toEqual([5, 19, 21]);
    expect(vatChoices([21, 0, 9], 9)).toEqual([0, 9, 21]);
  });
});

describe("the lines handed to the page", () => {
  const lines: DocumentLine[] = [
    { ...emptyLine(), articol: "Consultanță", cantitate: null, pret: 100 },
    { articol: "Consultanță", descriere: "Discount pentru Consultanță", um: "", tva: 0, cantitate: 1, pret: -10, tip: "discount", procent: 10, mod: "articol" },
    { ...emptyLine(9), articol: "  ", pret: 5 },
    { ...emptyLine(9), articol: "Transport", um: "", cantitate: 0, pret: null },
  ];

  it("named item rows only, a missing quantity as 1, the own discount as a percentage", () => {
    expect(invoiceItemsFromLines(lines)).toEqual([
      { index: 0, item: { name: "Consultanță", description: "", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 10 } },
      { index: 3, item: { name: "Transport", description: "", unit: "buc", quantity: 1, unit_price: 0, vat_rate: 9, discount_percent: 0 } },
    ]);
  });

  it("the recurrence leaves out the excluded rows and is off when nothing is left", () => {
    const items = invoiceItemsFromLines(lines);
    expect(recurrencePayload({ ...defaultRecurrence, enabled: true, excluded: [3] }, items)).toMatchObject({
      enabled: true,
      end_date: null,
      items: [{ name: "Consultanță" }],
    });
    expect(recurrencePayload({ ...defaultRecurrence, enabled: true, excluded: [0, 3] }, items)).toMatchObject({ enabled: false, items: [] });
  });
});

describe("lines left out of the recurrence stay left out when rows move", () => {
  it.each([
    ["a discount row inserted above them", [2, 4], 1, 1, [3, 5]],
    ["a discount row appended after them", [2], 5, 1, [2]],
    ["an item row and its discount row removed above them", [0, 4], 1, -2, [0, 2]],
    ["the removed row itself", [1, 3], 1, -1, [2]],
  ])("%s", (_name, excluded, at, delta, expected) => {
    expect(shiftExcluded(excluded, at, delta)).toEqual(expected);
  });
});
