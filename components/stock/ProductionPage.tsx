"use client";

import { useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Ban, Copy, Factory, Pencil, Play, Plus, Save, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, saveAndTell, startSave } from "@/components/ui/use-save-action";
import { errorText } from "@/lib/api/error-text";
import { productionOrdersApi, recipesApi, type ProductionOrder, type Recipe, type RecipeInput } from "@/lib/api/production";
import type { ListResponse } from "@/lib/api/types";
import { productsApi, type Product } from "@/lib/api/products";
import { stockBalancesApi, type StockUnits } from "@/lib/api/stock-balances";
import { warehousesApi } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import type { BadgeTone } from "@/lib/efactura/status";
import { formNumber } from "@/lib/purchases/product-form";
import { ingredientText, lei, recipeCardLines, unitChoices } from "@/lib/stock/production-rules";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { LaterReadFailure, ReadFailure, ReadFailureRow, failedRead, type GatedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

const orderTones: Record<string, BadgeTone> = { draft: "amber", done: "emerald", cancelled: "red" };

/** A page's own paging kept in component state: the two tabs page apart. */
function usePage() {
  const [page, setPage] = useState(1);
  const [perPage, setPerPage] = useState(25);
  return { page, perPage, offset: (page - 1) * perPage, setPage, setPerPage: (n: number) => (setPerPage(n), setPage(1)) };
}

function useGoods() {
  return useQuery({ queryKey: ["produse-picker"], queryFn: () => productsApi.list({ is_service: false, limit: 500 }), staleTime: 300_000 });
}

const goodsLabel = (p: Product) => `${p.code} — ${p.name}${p.is_manufactured ? " ⚙" : ""}`;

type DraftIngredient = { product_id: number | null; quantity_per_unit: string; unit: string; waste_pct: string; notes: string };
type Draft = Omit<RecipeInput, "ingredients" | "finished_product_id" | "yield_quantity" | "portion_weight_g" | "labor_hours" | "labor_rate_per_hour" | "overhead_pct" | "waste_pct" | "target_margin_pct"> & {
  finished_product_id: number | null;
  yield_quantity: string;
  portion_weight_g: string;
  labor_hours: string;
  labor_rate_per_hour: string;
  overhead_pct: string;
  waste_pct: string;
  target_margin_pct: string;
  ingredients: DraftIngredient[];
};

const newIngredient = (): DraftIngredient => ({ product_id: null, quantity_per_unit: "1", unit: "g", waste_pct: "0", notes: "" });

function draftOf(r: Recipe | null): Draft {
  if (!r) return { name: "", finished_product_id: null, yield_quantity: "1", yield_unit: "buc", portion_weight_g: "0", labor_hours: "0", labor_rate_per_hour: "0", overhead_pct: "0", waste_pct: "0", target_margin_pct: "0", ingredients: [newIngredient()] };
  const n = (v: string | number) => String(formNumber(v));
  return {
    name: r.name,
    finished_product_id: r.finished_product_id,
    yield_quantity: n(r.yield_quantity),
    yield_unit: r.yield_unit,
    portion_weight_g: n(r.portion_weight_g),
    labor_hours: n(r.labor_hours),
    labor_rate_per_hour: n(r.labor_rate_per_hour),
    overhead_pct: n(r.overhead_pct),
    waste_pct: n(r.waste_pct),
    target_margin_pct: n(r.target_margin_pct),
    ingredients: r.ingredients.map((i) => ({ product_id: i.product_id, quantity_per_unit: n(i.quantity_per_unit), unit: i.unit, waste_pct: n(i.waste_pct), notes: i.notes ?? "" })),
  };
}

function recipeBody(d: Draft): RecipeInput {
  return {
    name: d.name.trim(),
    finished_product_id: d.finished_product_id!,
    yield_quantity: formNumber(d.yield_quantity),
    yield_unit: d.yield_unit,
    portion_weight_g: formNumber(d.portion_weight_g),
    labor_hours: formNumber(d.labor_hours),
    labor_rate_per_hour: formNumber(d.labor_rate_per_hour),
    overhead_pct: formNumber(d.overhead_pct),
    waste_pct: formNumber(d.waste_pct),
    target_margin_pct: formNumber(d.target_margin_pct),
    ingredients: d.ingredients.map((i) => ({ product_id: i.product_id!, quantity_per_unit: formNumber(i.quantity_per_unit), unit: i.unit, waste_pct: formNumber(i.waste_pct), notes: i.notes })),
  };
}

function RecipeForm({ recipe, unitsRead, onClose }: { recipe: Recipe | null; unitsRead: GatedRead & { data: StockUnits | undefined }; onClose: () => void }) {
  const queryClient = useQueryClient();
  // Without the service's units the fixed list stands in, and the form says the read failed.
  const units = unitChoices(unitsRead.data);
  const goods = useGoods();
  const products = (goods.data?.items ?? []).filter((p) => !p.is_service);
  const [d, setD] = useReadForm(recipe, (): Draft => draftOf(recipe));
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof Draft>(key: K, value: Draft[K]) => setD((x) => ({ ...x, [key]: value }));
  const setIngredient = (i: number, change: Partial<DraftIngredient>) => setD((x) => ({ ...x, ingredients: x.ingredients.map((g, j) => (j === i ? { ...g, ...change } : g)) }));
  const save = () => {
    if (!d.name.trim() || d.finished_product_id === null || d.ingredients.some((i) => i.product_id === null)) {
      toast.error("Toate câmpurile sunt obligatorii.");
      return;
    }
    void runSave(async (done) => {
      if (recipe) await recipesApi.update(recipe.id, recipeBody(d));
      else await recipesApi.create(recipeBody(d));
      done(recipe ? "Rețetă actualizată." : "Rețetă creată.");
      await queryClient.invalidateQueries({ queryKey: ["retete"] });
      onClose();
    }, "Eroare.");
  };
  const numberField = (key: keyof Draft, label: string) => (
    <Field label={label}>
      <input type="number" step="0.01" className={inputClass} value={String(d[key])} onChange={(e) => set(key, e.target.value as never)} />
    </Field>
  );
  const unitSelect = (value: string, onChange: (u: string) => void, label: string) => (
    <select aria-label={label} className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
      {(units.includes(value) ? units : [value, ...units]).map((u) => (
        <option key={u}>{u}</option>
      ))}
    </select>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      size="xl"
      title={recipe ? "Editează rețetă" : "Rețetă nouă"}
      reads={[goods]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          <Save className="h-4 w-4" aria-hidden /> {recipe ? "Salvează modificările" : "Salvează rețetă"}
        </DialogActions>
      }
    >
      <LaterReadFailure read={unitsRead} className="mb-3" />
      <div className="grid gap-3 md:grid-cols-3">
        <Field label="Nume rețetă *">
          <input className={inputClass} value={d.name} onChange={(e) => set("name", e.target.value)} />
        </Field>
        <Field label="Lot (cantitate rezultată) *">
          <div className="flex gap-1">
            <input type="number" step="0.01" className={inputClass} value={d.yield_quantity} onChange={(e) => set("yield_quantity", e.target.value)} />
            {unitSelect(d.yield_unit, (u) => set("yield_unit", u), "UM lot")}
          </div>
        </Field>
        <Field label="Produs finit *">
          <select className={inputClass} value={d.finished_product_id ?? ""} onChange={(e) => set("finished_product_id", e.target.value ? Number(e.target.value) : null)}>
            <option value="">—</option>
            {products.map((p) => (
              <option key={p.id} value={p.id}>
                {goodsLabel(p)}
              </option>
            ))}
          </select>
        </Field>
        {numberField("labor_hours", "Manoperă (h/lot)")}
        {numberField("labor_rate_per_hour", "Tarif (lei/h)")}
        {numberField("overhead_pct", "Regie (%)")}
        {numberField("waste_pct", "Pierderi glob. (%)")}
        {numberField("target_margin_pct", "Marjă (%)")}
        {numberField("portion_weight_g", "Gramaj porție (g)")}
      </div>
      <div className="mt-4 space-y-2">
        <div className="flex items-center justify-between">
          <h3 className="text-sm font-semibold">Ingrediente (⚙ = semifabricat)</h3>
          <button type="button" className={buttonClass.small} onClick={() => set("ingredients", [...d.ingredients, newIngredient()])}>
            + Adaugă
          </button>
        </div>
        {d.ingredients.map((g, i) => {
          const p = products.find((x) => x.id === g.product_id);
          const weight = formNumber(p?.weight_net_g);
          return (
            <div key={i} className="flex flex-wrap items-start gap-2 rounded-lg border border-slate-200 p-2">
              <div className="min-w-56 flex-1">
                <select aria-label={`Ingredient ${i + 1}`} className={inputClass} value={g.product_id ?? ""} onChange={(e) => setIngredient(i, { product_id: e.target.value ? Number(e.target.value) : null })}>
                  <option value="">—</option>
                  {products.map((x) => (
                    <option key={x.id} value={x.id}>
                      {goodsLabel(x)}
                    </option>
                  ))}
                </select>
                {p ? (
                  <span className="text-xs text-slate-500">
                    stoc: {p.unit}
                    {weight > 0 ? ` (${Math.round(weight)} g/buc)` : ""}
                  </span>
                ) : null}
              </div>
              <Field label="Cantitate" className="w-28">
                <input type="number" step="0.001" aria-label={`Cantitate ingredient ${i + 1}`} className={inputClass} value={g.quantity_per_unit} onChange={(e) => setIngredient(i, { quantity_per_unit: e.target.value })} />
              </Field>
              <Field label="UM" className="w-24">
                {unitSelect(g.unit, (u) => setIngredient(i, { unit: u }), `UM ingredient ${i + 1}`)}
              </Field>
              <Field label="Pierdere %" className="w-24">
                <input type="number" step="0.1" className={inputClass} value={g.waste_pct} onChange={(e) => setIngredient(i, { waste_pct: e.target.value })} />
              </Field>
              {d.ingredients.length >= 2 ? (
                <button type="button" aria-label={`Șterge ingredientul ${i + 1}`} className={`${buttonClass.danger} mt-5`} onClick={() => set("ingredients", d.ingredients.filter((_, j) => j !== i))}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              ) : null}
            </div>
          );
        })}
      </div>
    </PanelDialog>
  );
}

function OrderForm({ recipes: recipesRead, onClose }: { recipes: GatedRead & { data: ListResponse<Recipe> | undefined }; onClose: () => void }) {
  const queryClient = useQueryClient();
  const warehouses = useQuery({ queryKey: ["gestiuni-picker"], queryFn: () => warehousesApi.list(), staleTime: 300_000 });
  const [recipe, setRecipe] = useState("");
  const [quantity, setQuantity] = useState("1");
  const [source, setSource] = useState("");
  const [destination, setDestination] = useState("");
  const { saving, runSave } = useSaveAction();
  const save = () => {
    if (!recipe || !source || !destination) {
      toast.error("Câmpurile cu * sunt obligatorii.");
      return;
    }
    void runSave(async (done) => {
      await productionOrdersApi.create({ recipe_id: Number(recipe), quantity_to_produce: formNumber(quantity), source_warehouse_id: Number(source), destination_warehouse_id: Number(destination) });
      done("Comandă creată.");
      await queryClient.invalidateQueries({ queryKey: ["comenzi-productie"] });
      onClose();
    }, "Eroare.");
  };
  const list = (warehouses.data ?? []).filter((w) => w.is_active);
  const recipes = recipesRead.data?.items ?? [];
  const warehouseSelect = (label: string, value: string, onChange: (v: string) => void) => (
    <Field label={label}>
      <select className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">—</option>
        {list.map((w) => (
          <option key={w.id} value={w.id}>
            {w.code}
          </option>
        ))}
      </select>
    </Field>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Comandă producție nouă"
      reads={[warehouses, recipesRead]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          <Save className="h-4 w-4" aria-hidden /> Salvează (ciornă)
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Rețetă *" className="md:col-span-2">
          <select className={inputClass} value={recipe} onChange={(e) => setRecipe(e.target.value)}>
            <option value="">—</option>
            {recipes.map((r) => (
              <option key={r.id} value={r.id}>
                {r.name} → {r.finished_product_name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Cantitate de produs *">
          <input type="number" step="0.01" className={inputClass} value={quantity} onChange={(e) => setQuantity(e.target.value)} />
        </Field>
        <span />
        {warehouseSelect("Din gestiune *", source, setSource)}
        {warehouseSelect("În gestiune *", destination, setDestination)}
      </div>
    </PanelDialog>
  );
}

function RecipeCard({ r, onEdit }: { r: Recipe; onEdit: () => void }) {
  const queryClient = useQueryClient();
  const lines = recipeCardLines(r);
  const refetch = () => queryClient.invalidateQueries({ queryKey: ["retete"] });
  const duplicate = async () => {
    await saveAndTell(async (done) => {
      await recipesApi.duplicate(r.id);
      done("Rețetă duplicată.");
      await refetch();
    }, "Eroare.");
  };
  const remove = async () => {
    if (!(await confirmDialog(`Ștergi rețeta „${r.name}”?`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      const answer = await recipesApi.delete(r.id);
      done(answer?.message ?? "Rețetă ștearsă.");
      await refetch();
    }, "Eroare.");
  };
  const row = (label: string, value: string | number, extra = "") => (
    <div className={`flex justify-between gap-2 ${extra}`}>
      <span>{label}</span>
      <span>{lei(value)} lei</span>
    </div>
  );
  return (
    <article data-testid="recipe-card" aria-label={r.name} className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <div className="flex items-start justify-between gap-2">
        <div>
          <h3 className="font-semibold">
            {r.name}
            {r.is_active ? null : <span className="ml-1 text-sm font-normal text-slate-500">(inactivă)</span>}
          </h3>
          <p className="text-xs text-slate-600">{lines.head}</p>
          <div className="mt-1 flex flex-wrap gap-1">
            {r.allergens.map((a) => (
              <span key={a} className="rounded bg-rose-50 px-1.5 text-xs text-rose-800">
                {a}
              </span>
            ))}
          </div>
        </div>
        <div className="flex shrink-0">
          <button type="button" title="Editează" aria-label={`Editează ${r.name}`} className={buttonClass.icon} onClick={onEdit}>
            <Pencil className="h-4 w-4" aria-hidden />
          </button>
          <button type="button" title="Duplică" aria-label={`Duplică ${r.name}`} className={buttonClass.icon} onClick={() => void duplicate()}>
            <Copy className="h-4 w-4" aria-hidden />
          </button>
          <button type="button" title="Șterge" aria-label={`Șterge ${r.name}`} className={buttonClass.danger} onClick={() => void remove()}>
            <Trash2 className="h-4 w-4" aria-hidden />
          </button>
        </div>
      </div>
      <div>
        <p className="text-xs font-semibold uppercase text-slate-500">Ingrediente</p>
        <ul className="text-sm">
          {r.ingredients.map((i) => (
            <li key={i.id} className="flex justify-between gap-2">
              <span>
                {i.product_name}
                {i.convertible ? null : (
                  <span title="Unitate neconvertibilă — setează gramajul produsului" className="text-amber-600">
                    {" ⚠"}
                  </span>
                )}{" "}
                <span className="text-slate-500">{ingredientText(i)}</span>
              </span>
              <span>{lei(i.line_cost)} lei</span>
            </li>
          ))}
        </ul>
      </div>
      {lines.nutrition ? <p className="text-xs text-slate-600">{lines.nutrition}</p> : null}
      <div className="space-y-0.5 rounded-lg bg-slate-50 p-3 text-sm">
        <p className="text-xs font-semibold uppercase text-slate-500">Cost / {r.yield_unit} finit</p>
        {row("Materiale", r.cost.material_cost)}
        {row(lines.labor, r.cost.labor_cost)}
        {row(lines.overhead, r.cost.overhead_cost)}
        {lines.waste ? <p className="text-xs text-slate-500">{lines.waste}</p> : null}
        {row("Cost total", r.cost.total_unit_cost, "font-semibold")}
        {row(lines.margin, r.cost.suggested_price)}
        {lines.foodCost ? (
          <div className="flex justify-between gap-2">
            <span>Food cost %</span>
            <span data-testid="food-cost" className={lines.foodCost.red ? "font-semibold text-red-600" : ""}>
              {lines.foodCost.text}%
            </span>
          </div>
        ) : null}
        {lines.portion ? row(lines.portion, r.cost.cost_per_portion) : null}
      </div>
    </article>
  );
}

export function ProductionPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [tab, setTab] = useState<"orders" | "recipes">("orders");
  const ordersPage = usePage();
  const recipesPage = usePage();
  const [recipeForm, setRecipeForm] = useState<Recipe | "new" | null>(null);
  const [orderForm, setOrderForm] = useState(false);
  const units = useQuery({ queryKey: ["um-list"], queryFn: () => stockBalancesApi.units(), staleTime: 3_600_000 });
  const orders = useQuery({
    queryKey: ["comenzi-productie", companyId, ordersPage.page, ordersPage.perPage],
    queryFn: () => productionOrdersApi.list({ limit: ordersPage.perPage, offset: ordersPage.offset }),
    staleTime: 60_000,
    enabled: tab === "orders",
    placeholderData: keepPreviousData,
  });
  const recipes = useQuery({
    queryKey: ["retete", companyId, recipesPage.page, recipesPage.perPage],
    queryFn: () => recipesApi.list({ limit: recipesPage.perPage, offset: recipesPage.offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });

  const run = async (order: ProductionOrder, kind: "execute" | "cancel") => {
    const question = kind === "execute" ? `Execuți comanda ${order.number}? Va consuma ingredientele din gestiune.` : `Anulezi comanda ${order.number}?`;
    if (!(await confirmDialog(question, { danger: kind === "cancel" }))) return;
    const outcome = startSave();
    try {
      if (kind === "execute") {
        const answer = await productionOrdersApi.execute(order.id);
        outcome.done(`Comanda ${answer.number ?? order.number} executată — stoc actualizat.`);
        await queryClient.invalidateQueries({ queryKey: ["stoc-balante"] });
      } else {
        const answer = await productionOrdersApi.cancel(order.id);
        outcome.done(`Comanda ${answer.number ?? order.number} anulată.`);
      }
      await queryClient.invalidateQueries({ queryKey: ["comenzi-productie"] });
    } catch (error) {
      toast.error(errorText(error, kind === "execute" ? "Execuție eșuată." : "Eroare."));
    }
  };

  const orderRows = orders.data?.items ?? [];
  const recipeRows = recipes.data?.items ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Producție & rețetar">
        <button type="button" className={buttonClass.secondary} onClick={() => setRecipeForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Rețetă
        </button>
        <button type="button" className={buttonClass.primary} onClick={() => setOrderForm(true)}>
          <Factory className="h-4 w-4" aria-hidden /> Comandă producție
        </button>
      </PageHeader>
      <div role="tablist" className="flex gap-1 border-b border-slate-200">
        {(
          [
            ["orders", "Comenzi producție"],
            ["recipes", "Rețetar"],
          ] as const
        ).map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            className={`-mb-px border-b-2 px-3 py-2 text-sm ${tab === key ? "border-slate-900 font-medium" : "border-transparent text-slate-600"}`}
            onClick={() => setTab(key)}
          >
            {label}
          </button>
        ))}
      </div>
      {tab === "orders" ? (
        <>
          <ListTable headers={["Nr", "Rețetă", "Cantitate", "Din gestiune", "În gestiune", "Status", "Acțiuni"]}>
            {failedRead(orders) ? (
              <ReadFailureRow span={7} read={orders} />
            ) : orders.isLoading ? (
              <EmptyRow span={7}>Se încarcă…</EmptyRow>
            ) : orderRows.length === 0 ? (
              <EmptyRow span={7}>Nicio comandă de producție.</EmptyRow>
            ) : (
              orderRows.map((o) => (
                <tr key={o.id} data-testid="production-order-row">
                  <td className={`${cellClass} font-medium`}>{o.number}</td>
                  <td className={cellClass}>{o.recipe_name}</td>
                  <td className={cellClass}>{lei(o.quantity_to_produce)}</td>
                  <td className={cellClass}>{o.source_warehouse_code}</td>
                  <td className={cellClass}>{o.destination_warehouse_code}</td>
                  <td className={cellClass}>
                    <StatusBadge tone={ownEntry(orderTones, o.status) ?? "grey"}>{o.status}</StatusBadge>
                  </td>
                  <td className={`${cellClass} whitespace-nowrap`}>
                    {o.status === "draft" ? (
                      <>
                        <button type="button" className={buttonClass.small} onClick={() => void run(o, "execute")}>
                          <Play className="h-3 w-3" aria-hidden /> Execută
                        </button>{" "}
                        <button type="button" className={buttonClass.small} onClick={() => void run(o, "cancel")}>
                          <Ban className="h-3 w-3" aria-hidden /> Anulează
                        </button>
                      </>
                    ) : null}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={ordersPage.page} perPage={ordersPage.perPage} total={orders.data?.count} onPageChange={ordersPage.setPage} onPerPageChange={ordersPage.setPerPage} />
        </>
      ) : (
        <>
          {failedRead(recipes) ? (
            <ReadFailure error={recipes.error} onRetry={() => recipes.refetch()} />
          ) : recipes.isLoading ? (
            <p className="text-sm text-slate-500">Se încarcă…</p>
          ) : recipeRows.length === 0 ? (
            <p className="text-sm text-slate-500">Nicio rețetă definită. Creează prima rețetă pentru a începe producția.</p>
          ) : (
            <div className="grid gap-3 lg:grid-cols-2">
              {recipeRows.map((r) => (
                <RecipeCard key={r.id} r={r} onEdit={() => setRecipeForm(r)} />
              ))}
            </div>
          )}
          <Pagination page={recipesPage.page} perPage={recipesPage.perPage} total={recipes.data?.count} onPageChange={recipesPage.setPage} onPerPageChange={recipesPage.setPerPage} />
        </>
      )}
      {recipeForm !== null ? <RecipeForm key={recipeForm === "new" ? "new" : recipeForm.id} recipe={recipeForm === "new" ? null : recipeForm} unitsRead={units} onClose={() => setRecipeForm(null)} /> : null}
      {orderForm ? <OrderForm recipes={recipes} onClose={() => setOrderForm(false)} /> : null}
    </div>
  );
}
