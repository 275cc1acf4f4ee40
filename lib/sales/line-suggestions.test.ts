import { describe, expect, it } from "vitest";
import { emptyLine } from "./document-lines";
import { applySuggestion, lineSuggestions } from "./line-suggestions";

const history = [{ name: "Ciment vrac", description: "tone", unit: "t", vat_rate: 21, unit_price: "410.00" }];
const products = [
  { id: 1, name: "Ciment Portland", description: "Sac 40 kg", unit: "buc", vat_rate: 21, is_service: false, selling_price_no_vat: "32.50" },
  { id: 2, name: "Manoperă", description: "ciment și zidărie", unit: "ora", vat_rate: 21, is_service: true, selling_price_no_vat: "85.00" },
  { id: 3, name: "Cărămidă", description: "", unit: "buc", vat_rate: 21, is_service: false, selling_price_no_vat: "2.00" },
];

describe("the line picker", () => {
  it("groups matches by name or description: used before, products, services; the customer's list price wins", () => {
    const found = lineSuggestions("CIMENT", history, products, [{ product_id: 1, price: "29.90" }]);
    expect(found.map((s) => [s.group, s.name, s.price])).toEqual([
      ["Folosite anterior", "Ciment vrac", 410],
      ["Produse (Stocuri)", "Ciment Portland", 29.9],
      ["Servicii (Stocuri)", "Manoperă", 85],
    ]);
  });

  it("choosing a suggestion fills name, description, unit, VAT and price", () => {
    const [s] = lineSuggestions("vrac", history, products, []);
    expect(applySuggestion({ ...emptyLine(), cantitate: 3 }, s)).toEqual({ articol: "Ciment vrac", descriere: "tone", um: "t", tva: 21, cantitate: 3, pret: 410 });
  });
});
