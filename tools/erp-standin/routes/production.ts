import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { findProduct, type ProductRecord } from "./products";
import { averagePrice, bookMovement, computeBalances, findWarehouse, round } from "./stock";

type Ingredient = { id: number; product_id: number; quantity_per_unit: number; unit: string; waste_pct: number; notes: string };

type RecipeRecord = {
  id: number;
  company_id: number;
  name: string;
  finished_product_id: number;
  yield_quantity: number;
  yield_unit: string;
  portion_weight_g: number;
  labor_hours: number;
  labor_rate_per_hour: number;
  overhead_pct: number;
  waste_pct: number;
  target_margin_pct: number;
  ingredients: Ingredient[];
  is_active: boolean;
  version: number;
};

type OrderRecord = { id: number; company_id: number; number: string; recipe_id: number; quantity_to_produce: number; source_warehouse_id: number; destination_warehouse_id: number; status: "draft" | "done" | "cancelled" };

/** Grams (mass) or millilitres (volume) per unit. */
const MASS: Record<string, number> = { mg: 0.001, g: 1, kg: 1000, t: 1_000_000 };
const VOLUME: Record<string, number> = { ml: 1, cl: 10, dl: 100, l: 1000, mc: 1_000_000 };

const store = defineSlice("production", () => ({
  recipes: [
    {
      id: 1,
      company_id: 1,
      name: "Mortar M10 (sac)",
      finished_product_id: 9,
      yield_quantity: 10,
      yield_unit: "buc",
      portion_weight_g: 0,
      labor_hours: 1.5,
      labor_rate_per_hour: 40,
      overhead_pct: 10,
      waste_pct: 2,
      target_margin_pct: 30,
      ingredients: [
        { id: 1, product_id: 1, quantity_per_unit: 60, unit: "kg", waste_pct: 3, notes: "" },
        { id: 2, product_id: 7, quantity_per_unit: 20, unit: "l", waste_pct: 0, notes: "apă de amestec" },
      ],
      is_active: true,
      version: 1,
    },
  ] as RecipeRecord[],
  orders: [] as OrderRecord[],
  nextId: 2,
  nextIngredientId: 3,
  nextOrderId: 1,
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

/** The ingredient's quantity in the product's stock unit, or null when the units do not convert. */
function toStockUnits(quantity: number, unit: string, product: ProductRecord): number | null {
  const from = unit.trim().toLowerCase();
  const to = product.unit.trim().toLowerCase();
  if (from === to) return quantity;
  if (MASS[from] && MASS[to]) return (quantity * MASS[from]) / MASS[to];
  if (VOLUME[from] && VOLUME[to]) return (quantity * VOLUME[from]) / VOLUME[to];
  // A counted product with a net weight converts from mass.
  if (MASS[from] && product.weight_net_g > 0) return (quantity * MASS[from]) / product.weight_net_g;
  return null;
}

function grams(quantity: number, unit: string, product: ProductRecord): number {
  const u = unit.trim().toLowerCase();
  if (MASS[u]) return quantity * MASS[u];
  if (VOLUME[u]) return quantity * VOLUME[u];
  return product.weight_net_g > 0 ? quantity * product.weight_net_g : 0;
}

function unitPrice(state: StandinState, company: number, product: ProductRecord, warehouseId: number | null): number {
  const rows = computeBalances(state, company).filter((b) => b.product_id === product.id && b.quantity > 0 && (warehouseId === null || b.warehouse_id === warehouseId));
  const held = rows.reduce((s, b) => s + b.quantity, 0);
  return held > 0 ? rows.reduce((s, b) => s + b.quantity * b.avg_purchase_price, 0) / held : Number(product.purchase_price) || 0;
}

/** The service's costing of one finished unit. */
function costed(state: StandinState, r: RecipeRecord, warehouseId: number | null = null) {
  const lines = r.ingredients.map((i) => {
    const p = findProduct(state, r.company_id, i.product_id);
    const inStock = p ? toStockUnits(i.quantity_per_unit, i.unit, p) : null;
    const cost = p && inStock !== null ? inStock * (1 + i.waste_pct / 100) * unitPrice(state, r.company_id, p, warehouseId) : 0;
    return { i, p, inStock, cost, grams: p ? grams(i.quantity_per_unit, i.unit, p) : 0 };
  });
  const batchMaterial = lines.reduce((s, l) => s + l.cost, 0) * (1 + r.waste_pct / 100);
  const batchLabor = r.labor_hours * r.labor_rate_per_hour;
  const batchOverhead = ((batchMaterial + batchLabor) * r.overhead_pct) / 100;
  const per = r.yield_quantity > 0 ? r.yield_quantity : 1;
  const unitCost = (batchMaterial + batchLabor + batchOverhead) / per;
  const suggested = unitCost * (1 + r.target_margin_pct / 100);
  const totalWeight = lines.reduce((s, l) => s + l.grams, 0);
  const nutrient = (key: "kcal_100g" | "protein_100g" | "carbs_100g" | "fat_100g") =>
    totalWeight > 0 ? round(lines.reduce((s, l) => s + (l.grams * (l.p?.[key] ?? 0)) / 100, 0) / (totalWeight / 100), 1) : 0;
  const unitWeight = totalWeight / per;
  const allergens = [...new Set(lines.flatMap((l) => (l.p?.allergens ?? "").split(",").map((a) => a.trim()).filter(Boolean)))];
  return {
    lines,
    total_weight_g: round(totalWeight, 0),
    allergens,
    nutrition: { kcal_100g: nutrient("kcal_100g"), protein_100g: nutrient("protein_100g"), carbs_100g: nutrient("carbs_100g"), fat_100g: nutrient("fat_100g") },
    cost: {
      material_cost: round(batchMaterial / per).toFixed(2),
      labor_cost: round(batchLabor / per).toFixed(2),
      overhead_cost: round(batchOverhead / per).toFixed(2),
      total_unit_cost: round(unitCost).toFixed(2),
      suggested_price: round(suggested).toFixed(2),
      food_cost_pct: suggested > 0 ? round(((batchMaterial / per) / suggested) * 100, 1).toFixed(1) : "0.0",
      cost_per_portion: r.portion_weight_g > 0 && unitWeight > 0 ? round((unitCost / unitWeight) * r.portion_weight_g).toFixed(2) : "0.00",
    },
  };
}

function recipeAnswer(state: StandinState, r: RecipeRecord, warehouseId: number | null = null) {
  const c = costed(state, r, warehouseId);
  return {
    id: r.id,
    name: r.name,
    finished_product_id: r.finished_product_id,
    finished_product_name: findProduct(state, r.company_id, r.finished_product_id)?.name ?? "",
    yield_quantity: String(r.yield_quantity),
    yield_unit: r.yield_unit,
    portion_weight_g: String(r.portion_weight_g),
    labor_hours: String(r.labor_hours),
    labor_rate_per_hour: String(r.labor_rate_per_hour),
    overhead_pct: String(r.overhead_pct),
    waste_pct: String(r.waste_pct),
    target_margin_pct: String(r.target_margin_pct),
    is_active: r.is_active,
    version: r.version,
    total_weight_g: c.total_weight_g,
    allergens: c.allergens,
    nutrition: c.nutrition,
    cost: c.cost,
    ingredients: c.lines.map((l) => ({ ...l.i, quantity_per_unit: String(l.i.quantity_per_unit), waste_pct: String(l.i.waste_pct), product_name: l.p?.name ?? "", convertible: l.inStock !== null, line_cost: round(l.cost).toFixed(2) })),
  };
}

const num = (value: unknown) => {
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
};

function readRecipe(req: StandinRequest, company: number): Omit<RecipeRecord, "id" | "company_id" | "is_active" | "version"> {
  const b = bodyOf(req);
  const name = text(b.name).trim();
  const finished = findProduct(req.state, company, Number(b.finished_product_id));
  const raw = (Array.isArray(b.ingredients) ? b.ingredients : []) as Record<string, unknown>[];
  if (!name || !finished || raw.some((i) => !findProduct(req.state, company, Number(i.product_id)))) throw new HttpError(400, "Toate câmpurile sunt obligatorii.", "validation_error");
  const db = store(req.state);
  return {
    name,
    finished_product_id: finished.id,
    yield_quantity: num(b.yield_quantity) || 1,
    yield_unit: text(b.yield_unit) || "buc",
    portion_weight_g: num(b.portion_weight_g),
    labor_hours: num(b.labor_hours),
    labor_rate_per_hour: num(b.labor_rate_per_hour),
    overhead_pct: num(b.overhead_pct),
    waste_pct: num(b.waste_pct),
    target_margin_pct: num(b.target_margin_pct),
    ingredients: raw.map((i) => ({ id: db.nextIngredientId++, product_id: Number(i.product_id), quantity_per_unit: num(i.quantity_per_unit), unit: text(i.unit) || "g", waste_pct: num(i.waste_pct), notes: text(i.notes) })),
  };
}

function ownRecipe(req: StandinRequest): RecipeRecord {
  const company = companyId(req);
  const found = store(req.state).recipes.find((r) => r.company_id === company && r.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Rețeta nu a fost găsită.", "not_found");
  return found;
}

function orderAnswer(state: StandinState, o: OrderRecord) {
  const recipe = store(state).recipes.find((r) => r.id === o.recipe_id);
  return {
    id: o.id,
    number: o.number,
    recipe_id: o.recipe_id,
    recipe_name: recipe?.name ?? "",
    quantity_to_produce: String(o.quantity_to_produce),
    source_warehouse_code: findWarehouse(state, o.company_id, o.source_warehouse_id)?.code ?? "",
    destination_warehouse_code: findWarehouse(state, o.company_id, o.destination_warehouse_id)?.code ?? "",
    status: o.status,
  };
}

function ownOrder(req: StandinRequest): OrderRecord {
  const company = companyId(req);
  const found = store(req.state).orders.find((o) => o.company_id === company && o.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Comanda de producție nu a fost găsită.", "not_found");
  return found;
}

/** What each ingredient needs from the source warehouse for the order, against what it holds. */
function needs(state: StandinState, o: OrderRecord) {
  const r = store(state).recipes.find((x) => x.id === o.recipe_id)!;
  const factor = o.quantity_to_produce / (r.yield_quantity || 1);
  const held = computeBalances(state, o.company_id);
  return r.ingredients.map((i) => {
    const p = findProduct(state, o.company_id, i.product_id)!;
    const inStock = toStockUnits(i.quantity_per_unit, i.unit, p);
    const required = inStock === null ? 0 : round(inStock * (1 + i.waste_pct / 100) * factor, 4);
    const available = held.find((b) => b.warehouse_id === o.source_warehouse_id && b.product_id === p.id)?.quantity ?? 0;
    return { product: p, convertible: inStock !== null, required, available };
  });
}

const page = (req: StandinRequest) => ({ limit: Math.min(Number(req.query.get("limit") ?? 25) || 25, 500), offset: Number(req.query.get("offset") ?? 0) || 0 });

export function registerProductionRoutes(router: Router): void {
  router
    .get("/retete", (req) => {
      const company = companyId(req);
      const { limit, offset } = page(req);
      const rows = store(req.state).recipes.filter((r) => r.company_id === company);
      return json({ items: rows.slice(offset, offset + limit).map((r) => recipeAnswer(req.state, r)), count: rows.length });
    })
    .post("/retete", (req) => {
      const company = companyId(req);
      const db = store(req.state);
      const record: RecipeRecord = { id: db.nextId++, company_id: company, is_active: true, version: 1, ...readRecipe(req, company) };
      db.recipes.push(record);
      return json(recipeAnswer(req.state, record), 201);
    })
    .get("/retete/:id", (req) => json(recipeAnswer(req.state, ownRecipe(req), Number(req.query.get("warehouse_id") ?? "") || null)))
    .patch("/retete/:id", (req) => {
      const r = ownRecipe(req);
      Object.assign(r, readRecipe(req, r.company_id));
      r.version++;
      return json(recipeAnswer(req.state, r));
    })
    .get("/retete/:id/cost", (req) => {
      const r = ownRecipe(req);
      const quantity = num(req.query.get("quantity")) || r.yield_quantity;
      const c = costed(req.state, r, Number(req.query.get("warehouse_id") ?? "") || null);
      return json({ quantity, total_cost: round(Number(c.cost.total_unit_cost) * quantity).toFixed(2), unit_cost: c.cost.total_unit_cost });
    })
    .post("/retete/:id/duplicate", (req) => {
      const r = ownRecipe(req);
      const db = store(req.state);
      const copy: RecipeRecord = { ...r, id: db.nextId++, name: `${r.name} (copie)`, version: 1, ingredients: r.ingredients.map((i) => ({ ...i, id: db.nextIngredientId++ })) };
      db.recipes.push(copy);
      return json(recipeAnswer(req.state, copy), 201);
    })
    .delete("/retete/:id", (req) => {
      const r = ownRecipe(req);
      const db = store(req.state);
      if (db.orders.some((o) => o.recipe_id === r.id)) {
        r.is_active = false;
        return json({ message: `Rețeta „${r.name}” are comenzi de producție și a fost dezactivată.` });
      }
      db.recipes.splice(db.recipes.indexOf(r), 1);
      return json({ message: `Rețeta „${r.name}” a fost ștearsă.` });
    })
    .get("/comenzi-productie", (req) => {
      const company = companyId(req);
      const { limit, offset } = page(req);
      const rows = store(req.state).orders.filter((o) => o.company_id === company).slice().reverse();
      return json({ items: rows.slice(offset, offset + limit).map((o) => orderAnswer(req.state, o)), count: rows.length });
    })
    .post("/comenzi-productie", (req): Reply => {
      const company = companyId(req);
      const b = bodyOf(req);
      const db = store(req.state);
      const recipe = db.recipes.find((r) => r.company_id === company && r.id === Number(b.recipe_id));
      const source = findWarehouse(req.state, company, Number(b.source_warehouse_id));
      const destination = findWarehouse(req.state, company, Number(b.destination_warehouse_id));
      if (!recipe || !source || !destination) throw new HttpError(400, "Câmpurile cu * sunt obligatorii.", "validation_error");
      const quantity = num(b.quantity_to_produce);
      if (!(quantity > 0)) throw new HttpError(400, "Cantitatea trebuie să fie mai mare decât 0.", "validation_error");
      const order: OrderRecord = { id: db.nextOrderId, company_id: company, number: `CP-${String(db.nextOrderId++).padStart(4, "0")}`, recipe_id: recipe.id, quantity_to_produce: quantity, source_warehouse_id: source.id, destination_warehouse_id: destination.id, status: "draft" };
      db.orders.push(order);
      return json(orderAnswer(req.state, order), 201);
    })
    .get("/comenzi-productie/:id", (req) => json(orderAnswer(req.state, ownOrder(req))))
    .get("/comenzi-productie/:id/disponibilitate", (req) =>
      json(needs(req.state, ownOrder(req)).map((n) => ({ product_id: n.product.id, product_name: n.product.name, convertible: n.convertible, required: n.required, available: n.available, sufficient: n.available + 1e-9 >= n.required }))),
    )
    .post("/comenzi-productie/:id/execute", (req) => {
      const o = ownOrder(req);
      if (o.status !== "draft") throw new HttpError(409, "Doar o comandă ciornă se execută.", "invalid_state");
      const list = needs(req.state, o);
      const short = list.find((n) => n.available + 1e-9 < n.required);
      if (short) throw new HttpError(400, `Stoc insuficient pentru ${short.product.code}: necesar ${short.required}, disponibil ${short.available}.`, "insufficient_stock");
      const recipe = store(req.state).recipes.find((r) => r.id === o.recipe_id)!;
      let consumed = 0;
      for (const n of list) {
        if (n.required <= 0) continue;
        const price = averagePrice(req.state, o.company_id, o.source_warehouse_id, n.product.id);
        consumed += n.required * price;
        bookMovement(req.state, { company_id: o.company_id, warehouse_id: o.source_warehouse_id, product_id: n.product.id, movement_type: "production_out", quantity: -n.required, unit_price: price, reference: o.number });
      }
      const c = costed(req.state, recipe, o.source_warehouse_id);
      const unitCost = Number(c.cost.total_unit_cost) || consumed / o.quantity_to_produce;
      bookMovement(req.state, { company_id: o.company_id, warehouse_id: o.destination_warehouse_id, product_id: recipe.finished_product_id, movement_type: "production_in", quantity: o.quantity_to_produce, unit_price: unitCost, reference: o.number });
      o.status = "done";
      return json({ number: o.number });
    })
    .post("/comenzi-productie/:id/anulare", (req) => {
      const o = ownOrder(req);
      if (o.status !== "draft") throw new HttpError(409, "Doar o comandă ciornă se anulează.", "invalid_state");
      o.status = "cancelled";
      return json({ number: o.number });
    });
}
