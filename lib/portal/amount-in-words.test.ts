import { describe, expect, it } from "vitest";
import { amountInWords } from "./amount-in-words";

describe("the total in words", () => {
  it.each<[number, string, string]>([
    [1234.56, "RON", "O mie două sute treizeci și patru lei și cincizeci și șase bani"],
    [1, "RON", "Unu leu"],
    [0.01, "RON", "Zero lei și unu ban"],
    [2000, "EUR", "Două mii eur"],
    [21000, "RON", "Douăzeci și unu de mii lei"],
    [12000, "RON", "Doisprezece mii lei"],
    [100, "RON", "O sută lei"],
    [315, "RON", "Trei sute cincisprezece lei"],
    [0.999, "RON", "Unu leu"],
    [0, "RON", "Zero lei"],
    [2, "RON", "Doi lei"],
    [200, "RON", "Două sute lei"],
    [900, "RON", "Nouă sute lei"],
    [3000, "RON", "Trei mii lei"],
    [19000, "RON", "Nouăsprezece mii lei"],
    [20000, "RON", "Douăzeci de mii lei"],
    [100000, "RON", "O sută de mii lei"],
    [1001, "RON", "O mie unu lei"],
    [10.05, "RON", "Zece lei și cinci bani"],
    [6.5, "RON", "Șase lei și cincizeci bani"],
    [7.02, "USD", "Șapte usd și doi subunități"],
    [999999.99, "RON", "Nouă sute nouăzeci și nouă de mii nouă sute nouăzeci și nouă lei și nouăzeci și nouă bani"],
  ])("%d %s", (amount, currency, words) => {
    expect(amountInWords(amount, currency)).toBe(words);
  });

  it.each<[number, string, string]>([
    [1_000_000, "RON", "Un milion lei"],
    [2_500_000.5, "RON", "Două milioane cinci sute de mii lei și cincizeci bani"],
    [21_000_000, "RON", "Douăzeci și unu de milioane lei"],
    [1_234_567.89, "RON", "Un milion două sute treizeci și patru de mii cinci sute șaizeci și șapte lei și optzeci și nouă bani"],
    [3_000_001, "RON", "Trei milioane unu lei"],
    [19_000_000, "EUR", "Nouăsprezece milioane eur"],
    [1_000_000_000, "RON", "Un miliard lei"],
    [2_000_000_000, "RON", "Două miliarde lei"],
    [5_002_000_000, "RON", "Cinci miliarde două milioane lei"],
    [20_000_000_000, "RON", "Douăzeci de miliarde lei"],
    [1_001_001_001, "RON", "Un miliard un milion o mie unu lei"],
    [999_999_999_999, "RON", "Nouă sute nouăzeci și nouă de miliarde nouă sute nouăzeci și nouă de milioane nouă sute nouăzeci și nouă de mii nouă sute nouăzeci și nouă lei"],
    [-5, "RON", "Minus cinci lei"],
    [-1, "RON", "Minus unu leu"],
    [-1234.56, "RON", "Minus o mie două sute treizeci și patru lei și cincizeci și șase bani"],
    [-0.001, "RON", "Zero lei"],
  ])("beyond a million and below zero: %d %s", (amount, currency, words) => {
    expect(amountInWords(amount, currency)).toBe(words);
  });

  it.each([NaN, Infinity, -Infinity, 1_000_000_000_000, -1_000_000_000_000])("no words for %d", (amount) => {
    expect(amountInWords(amount)).toBe("");
  });

  it("defaults to lei", () => {
    expect(amountInWords(5)).toBe("Cinci lei");
  });
});
