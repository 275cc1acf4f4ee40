"use client";

import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Pencil, Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { productsApi, type Product } from "@/lib/api/products";
import { useAuthStore } from "@/lib/auth/store";
import { formatMoney } from "@/lib/format/money";
import { isLowStock, newProductValues, productBody, productCountText, productFormValues, type ProductFormValues } from "@/lib/purchases/product-form";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { useReadForm } from "@/lib/ui/use-read-form";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "./page-parts";
import { failedRead } from "@/components/ui/read-gate";

type TypeChip = "all" | "goods" | "services";
const CHIPS: { key: TypeChip; label: string }[] = [
  { key: "all", label: "Toate" },
  { key: "goods", label: "Produse" },
  { key: "services", label: "Servicii" },
];

const chipClass = (on: boolean) => `rounded-full px-3 py-1 text-sm ${on ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"}`;

function ProductForm({ product, onClose }: { product: Product | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useReadForm(product, (p): ProductFormValues => (p ? productFormValues(p) : newProductValues()));
  const [nutrition, setNutrition] = useState(false);
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof ProductFormValues>(key: K, value: ProductFormValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const goods = !values.is_service;

  const save = () => {
    if (!values.code.trim() || !values.name.trim()) {
      toast.error("Cod și nume obligatorii.");
      return;
    }
    void runSave(async (done) => {
      const body = productBody(values);
      if (product) await productsApi.update(product.id, body);
      else await productsApi.create(body);
      done(product ? "Produs/serviciu actualizat." : "Produs/serviciu adăugat.");
      await queryClient.invalidateQueries({ queryKey: ["produse"] });
      onClose();
    }, "Eroare.");
  };

  const number = (key: keyof ProductFormValues, label: string, step = "0.01") => (
    <Field label={label}>
      <input className={inputClass} type="number" step={step} value={String(values[key])} onChange={(e) => set(key, e.target.value as never)} />
    </Field>
  );

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={product ? "Editează produs" : "Produs/serviciu nou"}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-3">
        <Field label="Cod *">
          <input className={inputClass} value={values.code} onChange={(e) => set("code", e.target.value)} />
        </Field>
        <Field label="Nume *" className="md:col-span-2">
          <input className={inputClass} value={values.name} onChange={(e) => set("name", e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 text-sm md:col-span-3">
          <input type="checkbox" checked={values.is_service} onChange={(e) => set("is_service", e.target.checked)} /> E serviciu (nu se ține stoc)
        </label>
        {goods ? (
          <>
            <label className="flex items-center gap-2 text-sm md:col-span-3">
              <input type="checkbox" checked={values.is_manufactured} onChange={(e) => set("is_manufactured", e.target.checked)} /> Produs fabricat / semifabricat (are rețetă proprie)
            </label>
            <label className="flex items-center gap-2 text-sm md:col-span-3">
              <input type="checkbox" checked={values.kind === "spare_part"} onChange={(e) => set("kind", e.target.checked ? "spare_part" : "goods")} /> Piesă de schimb (service flotă) — apare doar la mentenanță, nu la vânzări
            </label>
          </>
        ) : null}
        <Field label="UM">
          <input className={inputClass} value={values.unit} onChange={(e) => set("unit", e.target.value)} />
        </Field>
        {goods ? number("weight_net_g", `Gramaj net (g / ${values.unit})`, "0.001") : null}
        {number("purchase_price", "Preț achiziție")}
        {number("selling_price_no_vat", "Preț vânzare FTV")}
        {number("vat_rate", "TVA %", "1")}
        {goods ? number("stock_min", "Stoc minim (alertă)") : null}
        <Field label="Barcode">
          <input className={inputClass} value={values.barcode} onChange={(e) => set("barcode", e.target.value)} />
        </Field>
      </div>
      {goods ? (
        <div className="mt-4 rounded-lg border border-slate-200">
          <button type="button" aria-expanded={nutrition} className="w-full px-3 py-2 text-left text-sm font-medium" onClick={() => setNutrition((v) => !v)}>
            Nutriție &amp; alergeni (per 100 g)
          </button>
          {nutrition ? (
            <div className="grid gap-3 border-t border-slate-200 p-3 md:grid-cols-4">
              {number("kcal_100g", "kcal")}
              {number("protein_100g", "Proteine")}
              {number("carbs_100g", "Glucide")}
              {number("fat_100g", "Grăsimi")}
              <Field label="Alergeni (coduri separate prin virgulă)" className="md:col-span-4">
                <input className={inputClass} placeholder="gluten, lapte, oua" value={values.allergens} onChange={(e) => set("allergens", e.target.value)} />
              </Field>
            </div>
          ) : null}
        </div>
      ) : null}
    </PanelDialog>
  );
}

export function ProductsPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [type, setType] = useState<TypeChip>("all");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, type] });
  const [form, setForm] = useState<Product | "new" | null>(null);

  const list = useQuery({
    queryKey: ["produse", companyId, page, perPage, search, type],
    queryFn: () => productsApi.list({ q: search, is_service: type === "all" ? null : type === "services", limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];

  const deactivate = async (p: Product) => {
    if (!(await confirmDialog(`Dezactivezi „${p.name}"? Istoricul stocuri/mișcări rămâne.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await productsApi.deactivate(p.id);
      done("Produs/serviciu dezactivat.");
      await queryClient.invalidateQueries({ queryKey: ["produse"] });
    }, "Ștergere eșuată.");
  };

  return (
    <div className="space-y-4">
      <PageHeader title="Produse și servicii" subtitle={list.data ? productCountText(list.data.count) : " "}>
        <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă produs/serviciu
        </button>
      </PageHeader>
      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută după nume, cod sau barcode..." label="Caută produse" className="relative min-w-64 flex-1" />
        <div className="flex gap-1" role="group" aria-label="Tip">
          {CHIPS.map((c) => (
            <button key={c.key} type="button" aria-pressed={type === c.key} className={chipClass(type === c.key)} onClick={() => setType(c.key)}>
              {c.label}
            </button>
          ))}
        </div>
      </div>
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea catalogului." />
      ) : (
        <>
          <ListTable headers={["Cod", "Nume", "Tip", "UM", "Preț vânzare", "TVA%", "Stoc total", "Status", "Acțiuni"]}>
            {failedRead(list) ? null : list.isLoading ? (
              <EmptyRow span={9}>Se încarcă…</EmptyRow>
            ) : rows.length === 0 ? (
              <EmptyRow span={9}>Niciun produs/serviciu în catalog. Adaugă primul.</EmptyRow>
            ) : (
              rows.map((p) => (
                <tr key={p.id} data-testid="product-row">
                  <td className={`${cellClass} font-mono text-xs`}>{p.code}</td>
                  <td className={cellClass}>{p.name}</td>
                  <td className={cellClass}>{p.is_service ? "🛎 Serviciu" : "📦 Produs"}</td>
                  <td className={cellClass}>{p.unit}</td>
                  <td className={cellClass}>{formatMoney(p.selling_price_no_vat, p.currency ?? "RON")}</td>
                  <td className={cellClass}>{p.vat_rate}%</td>
                  <td className={`${cellClass} ${!p.is_service && isLowStock(p) ? "font-medium text-red-600" : ""}`}>
                    {p.is_service ? "—" : `${formatMoney(p.total_stock)} ${p.unit ?? ""}`}
                  </td>
                  <td className={cellClass}>{p.is_active === false ? "Inactiv" : "Activ"}</td>
                  <td className={`${cellClass} whitespace-nowrap`}>
                    <button type="button" title="Modifică" aria-label={`Modifică ${p.name}`} className={buttonClass.icon} onClick={() => setForm(p)}>
                      <Pencil className="h-4 w-4" aria-hidden />
                    </button>
                    {p.is_active !== false ? (
                      <button type="button" title="Dezactivează" aria-label={`Dezactivează ${p.name}`} className={buttonClass.danger} onClick={() => void deactivate(p)}>
                        <Trash2 className="h-4 w-4" aria-hidden />
                      </button>
                    ) : null}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {form !== null ? (
        // The row as the list reads it now: a refetch under an untouched form refills it.
        <ProductForm key={form === "new" ? "new" : form.id} product={form === "new" ? null : (rows.find((p) => p.id === form.id) ?? form)} onClose={() => setForm(null)} />
      ) : null}
    </div>
  );
}
