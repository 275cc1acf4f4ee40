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

  it("defaults to lei", () => {
    expect(amountInWords(5)).toBe("Cinci lei");
  });
});
