import { describe, expect, it } from "vitest";
import { addDocumentDiscount, addItemDiscount, amountFromPercent, clampAmount, discountBase, linesFromInvoice, percentFromAmount } from "./discounts";
import { computeDocumentTotals } from "./document-totals";
import { emptyLine, removeLine, type DocumentLine } from "./document-lines";

const item = (articol: string, cantitate: number, pret: number, tva = 21): DocumentLine => ({ ...emptyLine(tva), articol, cantitate, pret });

describe("rebuilding the rows of a stored document", () => {
  it("adds a discount row after a line with a discount percent and a final document discount row", () => {
    const lines = linesFromInvoice({
      items: [
        { name: "Consultanță", description: "ore", unit: "ora", quantity: "3", unit_price: "33.33", vat_rate: "21", discount_percent: "10.005" },
        { name: "Transport", quantity: 1, unit_price: 50, vat_rate: 9, discount_percent: 0 },
      ],
      discount_amount: "20.00",
    });
    expect(lines).toEqual([
      { articol: "Consultanță", descriere: "ore", um: "ora", tva: 21, cantitate: 3, pret: 33.33 },
      { articol: "Consultanță", descriere: "Discount pentru Consultanță", um: "", tva: 0, cantitate: 1, pret: -10, tip: "discount", procent: 10.01, mod: "articol" },
      { articol: "Transport", descriere: "", um: "buc", tva: 9, cantitate: 1, pret: 50 },
      // base 99.99 − 10.00 + 50 = 139.99; 20 / 139.99 = 14.2867…%
      { articol: "Discount factură", descriere: "", um: "", tva: 0, cantitate: 1, pret: -20, tip: "discount", procent: 14.29, mod: "factura" },
    ]);
    expect(computeDocumentTotals(lines).documentDiscount).toBe(20);
  });

  it("a document discount on a base that is not positive gets 0 %", () => {
    const lines = linesFromInvoice({ items: [{ name: "Gratuit", quantity: 1, unit_price: 0, vat_rate: 0 }], discount_amount: "5" });
    expect(lines.at(-1)).toMatchObject({ pret: -5, procent: 0, mod: "factura" });
  });

  it("a stored 10 % keeps counting as 10 % after the price changes; the row's amount stays", () => {
    const lines = linesFromInvoice({ items: [{ name: "A", quantity: 1, unit_price: 100, vat_rate: 0, discount_percent: 10 }], discount_amount: "0" });
    lines[0] = { ...lines[0], pret: 200 };
    expect(lines[1].pret).toBe(-10);
    expect(computeDocumentTotals(lines).total).toBe(180);
  });
});

describe("the discount dialog", () => {
  const lines = [item("A", 2, 100), item("B", 1, 50), ...addDocumentDiscount([], 10, 4)];

  it.each([
    ["the whole document counts every row, discount rows included", "factura" as const, undefined, 240],
    ["one item counts its first row", "articol" as const, "B", 50],
    ["an unknown item has no base", "articol" as const, "C", 0],
  ])("%s", (_n, mode, name, base) => {
    expect(discountBase(lines, mode, name)).toBe(base);
  });

  it.each([
    [240, 12.5, 30],
    [33.33, 10, 3.33],
    [0.05, 50, 0.03],
    [100, 150, 100],
    [100, -5, 0],
  ])("base %d at %d %% is %d", (base, percent, amount) => {
    expect(amountFromPercent(base, percent)).toBe(amount);
  });

  it("the percent follows the amount only when the base is above 0", () => {
    expect(percentFromAmount(240, 30)).toBe(12.5);
    expect(percentFromAmount(3, 1)).toBe(33.33);
    expect(percentFromAmount(0, 5)).toBeNull();
    expect(clampAmount(500, 240)).toBe(240);
    expect(clampAmount(-1, 240)).toBe(0);
  });

  it("an item discount goes right after the first row of that name; deleting the item takes it along", () => {
    const withDiscount = addItemDiscount([item("A", 1, 10), item("B", 1, 20), item("A", 1, 30)], "A", 1, 10);
    expect(withDiscount.map((l) => `${l.articol}:${l.tip ?? "item"}`)).toEqual(["A:item", "A:discount", "B:item", "A:item"]);
    expect(removeLine(withDiscount, 0).map((l) => l.articol)).toEqual(["B", "A"]);
    expect(removeLine(withDiscount, 1).map((l) => l.tip ?? "item")).toEqual(["item", "item", "item"]);
  });
});
