"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Trash2 } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { useSaveAction } from "@/components/ui/use-save-action";
import { supplierOrdersApi, supplierOrderStatusLabels, type SupplierOrder } from "@/lib/api/supplier-orders";
import { supplierItems, suppliersApi } from "@/lib/api/suppliers";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { orderLines, type DraftOrderLine } from "@/lib/purchases/supplier-form";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, LoadError } from "./page-parts";
import { ReadGate, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const emptyLine = (): DraftOrderLine => ({ name: "", quantity: "1", unit_price: "0" });
type DraftLine = DraftOrderLine;

function OrderForm({ companyId, onDone }: { companyId: unknown; onDone: () => void }) {
  const queryClient = useQueryClient();
  const [number, setNumber] = useState("");
  const [supplierId, setSupplierId] = useState<number | null>(null);
  const [lines, setLines] = useState<DraftLine[]>([emptyLine()]);
  const { saving, runSave } = useSaveAction();
  const suppliers = useQuery({ queryKey: ["suppliers", companyId, "orders"], queryFn: () => suppliersApi.list() });
  const setLine = (i: number, change: Partial<DraftLine>) => setLines((ls) => ls.map((l, j) => (j === i ? { ...l, ...change } : l)));

  const save = () =>
    runSave(async (done) => {
      await supplierOrdersApi.create({ supplier_id: supplierId!, number: number.trim(), items: orderLines(lines) });
      done("Comandă creată.");
      await queryClient.invalidateQueries({ queryKey: ["purchase-orders"] });
      onDone();
    }, "Eroare.");

  return (
    <section aria-label="Comandă nouă" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <ReadGate reads={[suppliers]}>
        <div className="grid gap-3 md:grid-cols-2">
          <Field label="Nr. comandă">
            <input className={inputClass} value={number} onChange={(e) => setNumber(e.target.value)} />
          </Field>
          <Field label="Furnizor">
            <select className={inputClass} value={supplierId ?? ""} onChange={(e) => setSupplierId(e.target.value ? Number(e.target.value) : null)}>
              <option value="">— Furnizor —</option>
              {supplierItems(suppliers.data).map((s) => (
                <option key={s.id} value={s.id}>
                  {s.name}
                </option>
              ))}
            </select>
          </Field>
        </div>
        <div className="space-y-2">
          {lines.map((l, i) => (
            <div key={i} className="flex flex-wrap items-end gap-2">
              <Field label="Denumire" className="min-w-48 flex-1">
                <input className={inputClass} value={l.name} onChange={(e) => setLine(i, { name: e.target.value })} />
              </Field>
              <Field label="Cant." className="w-24">
                <input className={inputClass} type="number" value={l.quantity} onChange={(e) => setLine(i, { quantity: e.target.value })} />
              </Field>
              <Field label="Preț" className="w-28">
                <input className={inputClass} type="number" step="0.01" value={l.unit_price} onChange={(e) => setLine(i, { unit_price: e.target.value })} />
              </Field>
              <button type="button" className={buttonClass.danger} aria-label={`Șterge linia ${i + 1}`} onClick={() => setLines((ls) => ls.filter((_, j) => j !== i))}>
                <Trash2 className="h-4 w-4" aria-hidden />
              </button>
            </div>
          ))}
          <button type="button" className={buttonClass.small} onClick={() => setLines((ls) => [...ls, emptyLine()])}>
            + Adaugă linie
          </button>
        </div>
        <button type="button" className={buttonClass.primary} disabled={!number.trim() || supplierId === null || saving} onClick={() => void save()}>
          Salvează comanda
        </button>
      </ReadGate>
    </section>
  );
}

export function SupplierOrdersPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [open, setOpen] = useState(false);
  const [formKey, setFormKey] = useState(0);
  const receiving = useSaveAction<number>();
  const orders = useQuery({ queryKey: ["purchase-orders", companyId], queryFn: () => supplierOrdersApi.list() });

  const receive = (o: SupplierOrder) =>
    receiving.runSave(
      async (done) => {
        await supplierOrdersApi.receive(o.id);
        done("Factură furnizor creată din comandă.");
        await Promise.all([queryClient.invalidateQueries({ queryKey: ["purchase-orders"] }), queryClient.invalidateQueries({ queryKey: ["facturi-furnizori"] })]);
      },
      "Eroare.",
      undefined,
      o.id,
    );

  return (
    <div className="space-y-4">
      <PageHeader title="Comenzi furnizori" subtitle="Comandă de aprovizionare → recepție (factură furnizor).">
        <button type="button" className={buttonClass.primary} aria-expanded={open} onClick={() => setOpen((v) => !v)}>
          <Plus className="h-4 w-4" aria-hidden /> Comandă nouă
        </button>
      </PageHeader>
      {open ? (
        <OrderForm
          key={formKey}
          companyId={companyId}
          onDone={() => {
            setOpen(false);
            setFormKey((k) => k + 1);
          }}
        />
      ) : null}
      {orders.isError ? (
        <LoadError error={orders.error} onRetry={() => orders.refetch()} fallback="Eroare la încărcarea comenzilor." />
      ) : (
        <ListTable headers={["Nr.", "Furnizor", "Data", "Status", "Total", "Acțiuni"]}>
          {failedRead(orders) ? null : orders.isLoading ? (
            <EmptyRow span={6}>Se încarcă…</EmptyRow>
          ) : (orders.data ?? []).length === 0 ? (
            <EmptyRow span={6}>Nicio comandă.</EmptyRow>
          ) : (
            (orders.data ?? []).map((o) => (
              <tr key={o.id} data-testid="order-row">
                <td className={`${cellClass} font-medium`}>{o.number}</td>
                <td className={cellClass}>{o.supplier_name}</td>
                <td className={cellClass}>{formatRoDate(o.order_date)}</td>
                <td className={cellClass}>{ownEntry(supplierOrderStatusLabels, o.status) ?? o.status}</td>
                <td className={cellClass}>
                  {o.total} {o.currency}
                </td>
                <td className={cellClass}>
                  {o.status !== "received" && o.status !== "cancelled" ? (
                    <button type="button" className={buttonClass.small} disabled={receiving.isSaving(o.id)} onClick={() => void receive(o)}>
                      Recepționează
                    </button>
                  ) : null}
                </td>
              </tr>
            ))
          )}
        </ListTable>
      )}
    </div>
  );
}
