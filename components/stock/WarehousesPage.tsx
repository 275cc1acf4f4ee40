"use client";

import { useDeferredValue, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Pencil, Plus, Trash2 } from "lucide-react";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { stockBalancesApi } from "@/lib/api/stock-balances";
import { warehouseKindLabels, warehousesApi, type Warehouse, type WarehouseKind, type WarehouseWrite } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import { formatMoney } from "@/lib/format/money";
import { alertDialog, confirmDialog } from "@/lib/ui/dialog-queue";
import { failedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

function WarehouseForm({ warehouse, onClose, onSaved }: { warehouse: Warehouse | null; onClose: () => void; onSaved: () => Promise<void> }) {
  const [values, setValues] = useReadForm(warehouse, (): WarehouseWrite => ({
    code: warehouse?.code ?? "",
    name: warehouse?.name ?? "",
    kind: (warehouse?.kind as WarehouseKind) ?? "commerce",
    address: warehouse?.address ?? "",
    is_default: warehouse?.is_default ?? false,
  }));
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof WarehouseWrite>(key: K, value: WarehouseWrite[K]) => setValues((v) => ({ ...v, [key]: value }));
  const save = () => {
    if (!values.code.trim() || !values.name.trim()) {
      void alertDialog("Cod și nume obligatorii.");
      return;
    }
    void runSave(async (done) => {
      const body = { ...values, code: values.code.trim(), name: values.name.trim() };
      if (warehouse) await warehousesApi.update(warehouse.id, body);
      else await warehousesApi.create(body);
      done(warehouse ? "Gestiune actualizată." : "Gestiune adăugată.");
      await onSaved();
      onClose();
    }, "Eroare.", warehouse ? "modificarea gestiunii" : "gestiunea");
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={warehouse ? "Editează gestiune" : "Gestiune nouă"}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3">
        <Field label="Cod *">
          <input className={inputClass} placeholder="Ex: PRINC, MAG-1" value={values.code} onChange={(e) => set("code", e.target.value)} />
        </Field>
        <Field label="Nume *">
          <input className={inputClass} value={values.name} onChange={(e) => set("name", e.target.value)} />
        </Field>
        <Field label="Tip gestiune">
          <select className={inputClass} value={values.kind} onChange={(e) => set("kind", e.target.value as WarehouseKind)}>
            {(Object.keys(warehouseKindLabels) as WarehouseKind[]).map((k) => (
              <option key={k} value={k}>
                {warehouseKindLabels[k]}
              </option>
            ))}
          </select>
          <span className="mt-1 block text-xs text-slate-500">Service = piese de schimb flotă · Logistică = depozitare marfă clienți (separate de stocul propriu).</span>
        </Field>
        <Field label="Adresă">
          <input className={inputClass} value={values.address} onChange={(e) => set("address", e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={values.is_default} onChange={(e) => set("is_default", e.target.checked)} /> Gestiune implicită
        </label>
      </div>
    </PanelDialog>
  );
}

export function WarehousesPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [selected, setSelected] = useState<number | null>(null);
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [form, setForm] = useState<Warehouse | "new" | null>(null);

  const warehouses = useQuery({ queryKey: ["gestiuni", companyId], queryFn: () => warehousesApi.list(), staleTime: 300_000 });
  const balances = useQuery({
    queryKey: ["stoc-balante", companyId, selected, search],
    queryFn: () => stockBalancesApi.balances({ warehouse_id: selected, q: search }),
    staleTime: 60_000,
  });
  const refetch = async () => {
    await Promise.all(["gestiuni", "gestiuni-picker", "logistics-warehouses", "stoc-balante"].map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
  };

  const remove = async (w: Warehouse) => {
    if (!(await confirmDialog(`Ștergi gestiunea „${w.name}"? Dacă are istoric de stoc, va fi dezactivată.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      const answer = await warehousesApi.delete(w.id);
      done(answer?.message ?? "Gestiune ștearsă.");
      if (selected === w.id) setSelected(null);
      await refetch();
    }, "Ștergere eșuată.");
  };

  const list = warehouses.data ?? [];
  const rows = balances.data ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Gestiuni și stocuri">
        <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă gestiune
        </button>
      </PageHeader>

      {warehouses.isError ? (
        <LoadError error={warehouses.error} onRetry={() => warehouses.refetch()} fallback="Eroare la încărcarea gestiunilor." />
      ) : warehouses.data && list.length === 0 ? (
        <p className="rounded-xl border border-dashed border-slate-300 p-6 text-center text-sm text-slate-600">Nu ai gestiuni definite încă. Creează prima pentru a începe să ții stoc.</p>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
          {list.map((w) => (
            <div
              key={w.id}
              data-testid="warehouse-card"
              className={`flex items-start justify-between gap-2 rounded-xl border bg-white p-3 ${selected === w.id ? "border-slate-900 ring-1 ring-slate-900" : "border-slate-200"}`}
            >
              <button type="button" aria-pressed={selected === w.id} className="min-w-0 flex-1 text-left" onClick={() => setSelected(selected === w.id ? null : w.id)}>
                <span className="block font-mono text-xs text-slate-500">{w.code}</span>
                <span className="block truncate font-medium text-slate-900">{w.name}</span>
                {w.is_active ? null : <span className="mt-1 inline-block rounded bg-slate-100 px-1.5 text-xs text-slate-600">Inactivă</span>}
              </button>
              <div className="flex shrink-0">
                <button type="button" title="Editează gestiune" aria-label={`Editează gestiune ${w.code}`} className={buttonClass.icon} onClick={() => setForm(w)}>
                  <Pencil className="h-4 w-4" aria-hidden />
                </button>
                <button type="button" title="Șterge gestiune" aria-label={`Șterge gestiune ${w.code}`} className={buttonClass.danger} onClick={() => void remove(w)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </div>
            </div>
          ))}
        </div>
      )}

      <SearchField value={typed} onChange={setTyped} placeholder="Caută produs..." label="Caută în stocuri" className="relative block max-w-md" />
      {balances.isError ? (
        <LoadError error={balances.error} onRetry={() => balances.refetch()} fallback="Eroare la încărcarea stocurilor." />
      ) : (
        <ListTable headers={["Gestiune", "Cod produs", "Produs", "Cantitate", "Preț mediu achiziție"]}>
          {failedRead(balances) ? null : balances.isLoading ? (
            <EmptyRow span={5}>Se încarcă…</EmptyRow>
          ) : rows.length === 0 ? (
            <EmptyRow span={5}>{selected !== null ? "Nicio cantitate în gestiunea selectată." : "Niciun stoc înregistrat."}</EmptyRow>
          ) : (
            rows.map((r) => (
              <tr key={`${r.warehouse_id}-${r.product_id}`} data-testid="balance-row">
                <td className={cellClass}>{r.warehouse_code}</td>
                <td className={`${cellClass} font-mono text-xs`}>{r.product_code}</td>
                <td className={cellClass}>{r.product_name}</td>
                <td className={cellClass}>{Number(r.quantity).toLocaleString("ro-RO", { maximumFractionDigits: 4 })}</td>
                <td className={cellClass}>{formatMoney(r.avg_purchase_price)}</td>
              </tr>
            ))
          )}
        </ListTable>
      )}
      {form !== null ? <WarehouseForm key={form === "new" ? "new" : form.id} warehouse={form === "new" ? null : form} onClose={() => setForm(null)} onSaved={refetch} /> : null}
    </div>
  );
}
