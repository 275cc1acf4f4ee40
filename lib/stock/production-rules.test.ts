import { describe, expect, it } from "vitest";
import type { Recipe } from "@/lib/api/production";
import { alertChips, canBookLogistics, FALLBACK_UNITS, ingredientText, lei, recipeCardLines, unitChoices } from "./production-rules";

const recipe = (over: Partial<Recipe> = {}, cost: Partial<Recipe["cost"]> = {}): Recipe => ({
  id: 1,
  name: "Mortar",
  finished_product_id: 9,
  finished_product_name: "Mortar M10",
  yield_quantity: "10",
  yield_unit: "buc",
  portion_weight_g: "0",
  labor_hours: "1.5",
  labor_rate_per_hour: "40",
  overhead_pct: "10",
  waste_pct: "0",
  target_margin_pct: "30",
  is_active: true,
  version: 2,
  total_weight_g: "0",
  allergens: [],
  ingredients: [],
  nutrition: { kcal_100g: "0", protein_100g: "0", carbs_100g: "0", fat_100g: "0" },
  cost: { material_cost: "10", labor_cost: "6", overhead_cost: "1.6", total_unit_cost: "17.6", suggested_price: "22.88", food_cost_pct: "0", cost_per_portion: "0", ...cost },
  ...over,
});

describe("recipe card", () => {
  it.each([
    ["36.0", { text: "36,0", red: true }],
    ["35.0", { text: "35,0", red: false }],
    ["0", null],
  ])("food cost %s shows %o", (pct, shown) => {
    expect(recipeCardLines(recipe({}, { food_cost_pct: pct })).foodCost).toEqual(shown);
  });

  it("shows the weight, waste, nutrition and portion lines only above 0", () => {
    const bare = recipeCardLines(recipe());
    expect([bare.waste, bare.nutrition, bare.portion]).toEqual([null, null, null]);
    expect(bare.head).toBe("Produs finit: Mortar M10 • Lot: 10,00 buc • v2");
    const full = recipeCardLines(
      recipe({ waste_pct: "2", total_weight_g: "1250.6", portion_weight_g: "250", nutrition: { kcal_100g: "212.4", protein_100g: "3.04", carbs_100g: "40", fat_100g: "1.25" } }, { cost_per_portion: "4.40" }),
    );
    expect(full).toMatchObject({
      head: "Produs finit: Mortar M10 • Lot: 10,00 buc • v2 • 1.251 g",
      waste: "incl. pierderi globale 2%",
      nutrition: "Nutriție / 100g: 212 kcal • P 3,0g • C 40,0g • G 1,3g",
      portion: "Cost / porție (250 g)",
      labor: "Manoperă (1,5h × 40)",
      overhead: "Regie (10%)",
      margin: "Preț sugerat (30% marjă)",
    });
  });

  it("writes ingredient quantities with three decimals, waste whole, and lei with exactly two", () => {
    expect(ingredientText({ quantity_per_unit: "60", unit: "kg", waste_pct: "3" })).toBe("60,000 kg +3%");
    expect(ingredientText({ quantity_per_unit: 0.5, unit: "l", waste_pct: 0 })).toBe("0,500 l");
    expect([lei("1234.5"), lei(0.005), lei("x")]).toEqual(["1.234,50", "0,01", "0,00"]);
  });
});

describe("unit choices", () => {
  it("offers every unit of every group in order, else the eleven fixed units", () => {
    expect(unitChoices({ units: [{ units: ["buc", "set"] }, { units: ["g", "kg"] }] })).toEqual(["buc", "set", "g", "kg"]);
    expect(unitChoices(undefined)).toEqual([...FALLBACK_UNITS]);
    expect(unitChoices({ units: [] })).toHaveLength(11);
  });
});

describe("3PL booking button", () => {
  const ready = { owner: 1, warehouse: 2, lines: [{ product_id: 3, quantity: "5" }] };
  it.each([
    ["no line", { ...ready, lines: [] }, false, false],
    ["a line of quantity 0", { ...ready, lines: [{ product_id: 3, quantity: "0" }] }, false, false],
    ["a line without product", { ...ready, lines: [{ product_id: null, quantity: "1" }] }, false, false],
    ["no owner", { ...ready, owner: null }, false, false],
    ["all set", ready, false, true],
    ["a request running", ready, true, false],
  ])("%s: %s", (_what, form, running, enabled) => {
    expect(canBookLogistics(form, running)).toBe(enabled);
  });
});

describe("lot alerts", () => {
  it("shows at most nine chips and counts all", () => {
    const twelve = Array.from({ length: 12 }, (_, i) => i);
    expect(alertChips(twelve)).toEqual({ chips: twelve.slice(0, 9), count: 12 });
    expect(alertChips([1, 2])).toEqual({ chips: [1, 2], count: 2 });
  });
});
