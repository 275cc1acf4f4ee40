import type { StockUnits } from "@/lib/api/stock-balances";
import type { Recipe } from "@/lib/api/production";
import { formNumber } from "@/lib/purchases/product-form";

/** The units offered until, and unless, the service answers its list. */
export const FALLBACK_UNITS = ["g", "kg", "mg", "ml", "cl", "dl", "l", "buc", "porție", "set", "pereche"] as const;

/** All units of all groups in order; the fixed list without an answer. */
export function unitChoices(answer: StockUnits | null | undefined): string[] {
  const groups = answer?.units;
  const units = Array.isArray(groups) ? groups.flatMap((g) => (Array.isArray(g.units) ? g.units : [])) : [];
  return units.length ? [...new Set(units)] : [...FALLBACK_UNITS];
}

/** Lei in ro-RO with exactly two decimals. */
export const lei = (value: string | number): string => formNumber(value).toLocaleString("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

const fixed = (value: string | number, digits: number) => formNumber(value).toLocaleString("ro-RO", { minimumFractionDigits: digits, maximumFractionDigits: digits });

/** The lines of a recipe card that depend on its figures, with their thresholds. */
export function recipeCardLines(r: Recipe) {
  const weight = formNumber(r.total_weight_g);
  const kcal = formNumber(r.nutrition?.kcal_100g);
  const foodCost = formNumber(r.cost?.food_cost_pct);
  const waste = formNumber(r.waste_pct);
  const portion = formNumber(r.cost?.cost_per_portion);
  return {
    head: `Produs finit: ${r.finished_product_name} • Lot: ${fixed(r.yield_quantity, 2)} ${r.yield_unit} • v${r.version}${weight > 0 ? ` • ${fixed(weight, 0)} g` : ""}`,
    nutrition:
      kcal > 0
        ? `Nutriție / 100g: ${fixed(kcal, 0)} kcal • P ${fixed(r.nutrition.protein_100g, 1)}g • C ${fixed(r.nutrition.carbs_100g, 1)}g • G ${fixed(r.nutrition.fat_100g, 1)}g`
        : null,
    labor: `Manoperă (${fixed(r.labor_hours, 1)}h × ${r.labor_rate_per_hour})`,
    overhead: `Regie (${fixed(r.overhead_pct, 0)}%)`,
    waste: waste > 0 ? `incl. pierderi globale ${fixed(waste, 0)}%` : null,
    margin: `Preț sugerat (${fixed(r.target_margin_pct, 0)}% marjă)`,
    foodCost: foodCost > 0 ? { text: fixed(foodCost, 1), red: foodCost > 35 } : null,
    portion: portion > 0 ? `Cost / porție (${fixed(r.portion_weight_g, 0)} g)` : null,
  };
}

export function ingredientText(i: { quantity_per_unit: string | number; unit: string; waste_pct: string | number }): string {
  const waste = formNumber(i.waste_pct);
  return `${fixed(i.quantity_per_unit, 3)} ${i.unit}${waste > 0 ? ` +${fixed(waste, 0)}%` : ""}`;
}

/** The 3PL form's button: owner, warehouse, one line or more, each with a product and a quantity above 0, no request running. */
export function canBookLogistics(form: { owner: number | null; warehouse: number | null; lines: { product_id: number | null; quantity: string }[] }, running: boolean): boolean {
  return !running && form.owner !== null && form.warehouse !== null && form.lines.length > 0 && form.lines.every((l) => l.product_id !== null && formNumber(l.quantity) > 0);
}

/** At most nine alert chips; the count names all. */
export function alertChips<T>(alerts: readonly T[]): { chips: T[]; count: number } {
  return { chips: alerts.slice(0, 9), count: alerts.length };
}
