import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

type Num = string | number;

export interface RecipeIngredientInput {
  product_id: number;
  quantity_per_unit: number;
  unit: string;
  waste_pct: number;
  notes: string;
}

export interface RecipeInput {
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
  ingredients: RecipeIngredientInput[];
}

/** A recipe with the service's costing of one finished unit (lei). */
export interface Recipe {
  id: number;
  name: string;
  finished_product_id: number;
  finished_product_name: string;
  yield_quantity: Num;
  yield_unit: string;
  portion_weight_g: Num;
  labor_hours: Num;
  labor_rate_per_hour: Num;
  overhead_pct: Num;
  waste_pct: Num;
  target_margin_pct: Num;
  is_active: boolean;
  version: number;
  total_weight_g: Num;
  allergens: string[];
  ingredients: (Omit<RecipeIngredientInput, "quantity_per_unit" | "waste_pct"> & { id: number; quantity_per_unit: Num; waste_pct: Num; product_name: string; convertible: boolean; line_cost: Num })[];
  nutrition: { kcal_100g: Num; protein_100g: Num; carbs_100g: Num; fat_100g: Num };
  cost: { material_cost: Num; labor_cost: Num; overhead_cost: Num; total_unit_cost: Num; suggested_price: Num; food_cost_pct: Num; cost_per_portion: Num };
}

export interface ProductionOrder {
  id: number;
  number: string;
  recipe_name: string;
  quantity_to_produce: Num;
  source_warehouse_code: string;
  destination_warehouse_code: string;
  status: "draft" | "done" | "cancelled" | string;
}

export interface ProductionOrderCreate {
  recipe_id: number;
  quantity_to_produce: number;
  source_warehouse_id: number;
  destination_warehouse_id: number;
}

const paging = (filters: { limit?: number; offset?: number }) => buildQueryString(filters);

export const recipesApi = {
  list: (filters: { limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<Recipe>>(`/retete${paging(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number, warehouseId?: number | null) => apiClient.get<Recipe>(apiPath`/retete/${id}` + buildQueryString({ warehouse_id: warehouseId }), { expect: { object: { id: "number", name: "text", finished_product_id: "number", finished_product_name: "text" } } }),
  create: (body: RecipeInput) => apiClient.post<Recipe>("/retete", body, { queueOffline: true }),
  update: (id: number, body: RecipeInput) => apiClient.patch<Recipe>(apiPath`/retete/${id}`, body, { queueOffline: true }),
  scaledCost: (id: number, quantity: number, warehouseId?: number | null) =>
    apiClient.get<unknown>(apiPath`/retete/${id}/cost` + buildQueryString({ quantity, warehouse_id: warehouseId })),
  duplicate: (id: number) => apiClient.post<Recipe>(apiPath`/retete/${id}/duplicate`, {}, { queueOffline: false }),
  delete: (id: number) => apiClient.delete<{ message?: string }>(apiPath`/retete/${id}`, { queueOffline: true }),
};

export const productionOrdersApi = {
  list: (filters: { limit?: number; offset?: number } = {}) => apiClient.get<ListResponse<ProductionOrder>>(`/comenzi-productie${paging(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number) => apiClient.get<ProductionOrder>(apiPath`/comenzi-productie/${id}`, { expect: { object: { id: "number", number: "text", recipe_name: "text", quantity_to_produce: "number" } } }),
  create: (body: ProductionOrderCreate) => apiClient.post<ProductionOrder>("/comenzi-productie", body, { queueOffline: true }),
  availability: (id: number) => apiClient.get<unknown>(apiPath`/comenzi-productie/${id}/disponibilitate`),
  execute: (id: number) => apiClient.post<{ number: string }>(apiPath`/comenzi-productie/${id}/execute`, {}, { queueOffline: false }),
  cancel: (id: number) => apiClient.post<{ number: string }>(apiPath`/comenzi-productie/${id}/anulare`, {}, { queueOffline: true }),
};

// A recipe's save sends its whole ingredient list; a line of the same product keeps its name and
// costing from the last read until the service answers.
// The service deactivates a recipe with production orders and deletes one without: until it
// answers, the row stays listed, inactive, rather than vanish and maybe come back.
declareRecordReads("/retete", { bodyLists: { ingredients: { replaces: true, match: "product_id" } }, deleteLeaves: { is_active: false } });
