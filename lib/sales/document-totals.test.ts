import { describe, expect, it } from "vitest";
import { addDocumentDiscount, addItemDiscount } from "./discounts";
import { emptyLine, type DocumentLine } from "./document-lines";
import { computeDocumentTotals, lineTotal, lineValue } from "./document-totals";

const item = (articol: string, cantitate: number | null, pret: number | null, tva: number): DocumentLine => ({
  ...emptyLine(tva),
  articol,
  cantitate,
  pret,
});
const docDiscount = (amount: number): DocumentLine => ({
  articol: "Discount factură",
  descriere: "",
  um: "",
  tva: 0,
  cantitate: 1,
  pret: -amount,
  tip: "discount",
  procent: 0,
  mod: "factura",
});
const itemDiscount = (articol: string, procent: number, pret: number): DocumentLine => ({
  articol,
  descriere: `Discount pentru ${articol}`,
  um: "",
  tva: 0,
  cantitate: 1,
  pret,
  tip: "discount",
  procent,
  mod: "articol",
});

describe("document totals", () => {
  it.each<[string, DocumentLine[], { subtotal: number; vatTotal: number; total: number; discountTotal: number; documentDiscount?: number }]>([
    [
      "a document discount spread over two rates in proportion to their nets",
      [item("A", 2, 100, 21), item("B", 1, 50, 9), docDiscount(25)],
      { subtotal: 250, vatTotal: 41.85, total: 266.85, discountTotal: -25, documentDiscount: 25 },
    ],
    ["1 × 11.50 at 9 % is 1.04 VAT, rounded the decimal way", [item("A", 1, 11.5, 9)], { subtotal: 11.5, vatTotal: 1.04, total: 12.54, discountTotal: 0 }],
    ["0.1 + 0.2 adds to 0.30 exactly", [item("A", 1, 0.1, 0), item("B", 1, 0.2, 0)], { subtotal: 0.3, vatTotal: 0, total: 0.3, discountTotal: 0 }],
    [
      "VAT is rounded once per rate, not per line (3 × 0.015 VAT each → 0.05, not 0.06)",
      [item("A", 1, 0.15, 10), item("B", 1, 0.15, 10), item("C", 1, 0.15, 10)],
      { subtotal: 0.45, vatTotal: 0.05, total: 0.5, discountTotal: 0 },
    ],
    [
      "an item discount row takes its percentage off the line above",
      [item("A", 2, 100, 21), itemDiscount("A", 10, -20)],
      { subtotal: 200, vatTotal: 37.8, total: 217.8, discountTotal: -20 },
    ],
    [
      "an item discount row keeps its percentage when the price changed since (its amount is not used)",
      [item("A", 1, 300, 21), itemDiscount("A", 10, -20)],
      { subtotal: 300, vatTotal: 56.7, total: 326.7, discountTotal: -30 },
    ],
    [
      "a discount row under another item does not count for it",
      [item("A", 1, 100, 21), itemDiscount("B", 50, -50)],
      { subtotal: 100, vatTotal: 21, total: 121, discountTotal: 0 },
    ],
    [
      "an item discount above 100 % counts as 100 %",
      [item("A", 1, 100, 21), itemDiscount("A", 150, -150), item("B", 1, 10, 0)],
      { subtotal: 110, vatTotal: 0, total: 10, discountTotal: -100 },
    ],
    [
      "a document discount larger than the nets counts as the nets",
      [item("A", 1, 100, 21), docDiscount(500)],
      { subtotal: 100, vatTotal: 0, total: 0, discountTotal: -100, documentDiscount: 100 },
    ],
    [
      "two document discount rows add up",
      [item("A", 1, 100, 0), docDiscount(10), docDiscount(5)],
      { subtotal: 100, vatTotal: 0, total: 85, discountTotal: -15, documentDiscount: 15 },
    ],
    [
      "empty quantity and price count as 0 in the totals",
      [item("A", null, 100, 21), item("B", 2, null, 21)],
      { subtotal: 0, vatTotal: 0, total: 0, discountTotal: 0 },
    ],
    ["no lines at all", [], { subtotal: 0, vatTotal: 0, total: 0, discountTotal: 0, documentDiscount: 0 }],
  ])("%s", (_name, lines, expected) => {
    expect(computeDocumentTotals(lines)).toMatchObject(expected);
  });

  it("shows each rate's share of the document discount", () => {
    const totals = computeDocumentTotals([item("A", 2, 100, 21), item("B", 1, 50, 9), docDiscount(25)]);
    expect(totals.vatGroups).toEqual([
      { rate: 9, net: 50, discountShare: 5, vat: 4.05 },
      { rate: 21, net: 200, discountShare: 20, vat: 37.8 },
    ]);
  });

  it("two discounts added to the same line: only the newest, directly below it, counts", () => {
    let lines = [item("A", 1, 100, 0)];
    lines = addItemDiscount(lines, "A", 10, 10);
    lines = addItemDiscount(lines, "A", 50, 50);
    expect(lines.map((l) => l.procent)).toEqual([undefined, 50, 10]);
    expect(computeDocumentTotals(lines).total).toBe(50);
  });

  it("a line shows its value, and its total with its own discount and VAT", () => {
    const lines = [item("A", 2, 100, 21), itemDiscount("A", 10, -20), ...addDocumentDiscount([], 5, 2)];
    expect(lineValue(lines[0])).toBe(200);
    expect(lineTotal(lines, 0)).toBe(217.8);
    expect(lineTotal(lines, 1)).toBe(-20);
    expect(lineTotal(lines, 2)).toBe(-5);
    expect(lineTotal([item("A", 1, 11.5, 9)], 0)).toBe(12.54);
  });
});
