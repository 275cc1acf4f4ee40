import { describe, expect, it } from "vitest";
import { lineAmount, receiptTotal, zeroAsEmpty } from "./operations-rules";
import { adjustmentRequest, countDifference, countedText, draftItems, leiText, movementQuantity, readOnlyText, type QuickAdjustment } from "./stock-rules";

describe("stock count lines", () => {
  it.each([
    ["8", "10", "-2", "red"],
    ["10", "10", "0", "grey"],
    ["12", "10", "2", "green"],
    ["2.3", "2.1", "0,2", "green"],
    ["", "10", "—", "grey"],
  ])("counted %s against book %s shows %s in %s", (counted, book, text, tone) => {
    expect(countDifference(counted, book)).toEqual({ text, tone });
  });

  it("shows the typed value, else the stored one, else nothing", () => {
    expect([countedText("7", "5"), countedText(undefined, "5.0000"), countedText(undefined, null), countedText("", "5")]).toEqual(["7", "5", "", ""]);
  });

  it("sends only edited lines whose field is not empty", () => {
    expect(draftItems({ 3: "8", 4: "", 5: "abc" })).toEqual([
      { item_id: 3, counted_quantity: 8 },
      { item_id: 5, counted_quantity: 0 },
    ]);
    expect(draftItems({})).toEqual([]);
  });

  it.each([
    ["done", "Inventariere finalizat — doar vizualizare."],
    ["cancelled", "Inventariere anulat — doar vizualizare."],
    ["archived", "Inventariere archived — doar vizualizare."],
  ])("a %s count reads %s", (status, text) => {
    expect(readOnlyText(status)).toBe(text);
  });
});

describe("quick adjustment body", () => {
  const form: QuickAdjustment = { product_id: 1, warehouse_id: 2, direction: "in", quantity: "3", unit_price: "12.5", reason: "Stoc inițial" };
  it.each([
    [form, { body: { product_id: 1, warehouse_id: 2, delta: 3, unit_price: 12.5, reason: "Stoc inițial" } }],
    [{ ...form, direction: "out" as const }, { body: { product_id: 1, warehouse_id: 2, delta: -3, unit_price: 0, reason: "Stoc inițial" } }],
    [{ ...form, quantity: "0" }, { error: "Cantitate invalidă." }],
    [{ ...form, product_id: null }, { error: "Selectează produsul și gestiunea." }],
  ])("%o gives %o", (input, expected) => {
    expect(adjustmentRequest(input)).toEqual(expected);
  });
});

describe("stock report formats", () => {
  it.each([
    ["-5", "-5", true],
    ["2.5", "2,5", false],
    [1234.5, "1.234,5", false],
  ])("movement quantity %s shows %s", (value, text, negative) => {
    expect(movementQuantity(value)).toEqual({ text, negative });
  });

  it.each([
    [1234.5, "1.234,50 lei"],
    ["0.1234", "0,1234 lei"],
    [0, "0,00 lei"],
  ])("stock value %s shows %s", (value, text) => {
    expect(leiText(value)).toBe(text);
  });
});

describe("receipt arithmetic", () => {
  it.each([
    [{ quantity: 3, unit_price: 2.5 }, 7.5],
    [{ quantity: 0.5, unit_price: 2.01 }, 1.01],
    [{ quantity: 1.005, unit_price: 1 }, 1.01],
  ])("%o is %d", (line, amount) => {
    expect(lineAmount(line)).toBe(amount);
  });

  it("adds the lines' cents", () => {
    expect(receiptTotal([{ quantity: 3, unit_price: 2.5 }, { quantity: 0.5, unit_price: 2.01 }])).toBe("8.51");
    expect(receiptTotal([])).toBe("0.00");
    expect([zeroAsEmpty(0), zeroAsEmpty(2.5)]).toEqual(["", "2.5"]);
  });
});
