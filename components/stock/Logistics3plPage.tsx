"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { PackageMinus, PackagePlus, Trash2 } from "lucide-react";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { clientsApi } from "@/lib/api/clients";
import { logisticsApi } from "@/lib/api/logistics";
import { productsApi } from "@/lib/api/products";
import { warehousesApi, type Warehouse } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import { formNumber } from "@/lib/purchases/product-form";
import { canBookLogistics } from "@/lib/stock/production-rules";
import { roQuantity } from "@/lib/stock/stock-rules";
import { ReadFailure, ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

type Line = { product_id: number | null; quantity: string; unit_price: string };

function MoveDialog({ kind, warehouses, preselected, onClose }: { kind: "in" | "out"; warehouses: Warehouse[]; preselected: number | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const clients = useQuery({ queryKey: ["3pl-clients-picker", companyId], queryFn: () => clientsApi.list({ is_active: true, limit: 300 }) });
  const products = useQuery({ queryKey: ["3pl-products-picker", companyId], queryFn: () => productsApi.list({ kind: "goods", limit: 300 }) });
  const [owner, setOwner] = useState<number | null>(null);
  const [warehouse, setWarehouse] = useReadForm([preselected, warehouses], (): number | null => preselected ?? warehouses[0]?.id ?? null);
  const [reference, setReference] = useState("");
  const [lines, setLines] = useState<Line[]>([]);
  const { saving, runSave } = useSaveAction();
  const setLine = (i: number, change: Partial<Line>) => setLines((ls) => ls.map((l, j) => (j === i ? { ...l, ...change } : l)));
  const submit = () =>
    runSave(async (done) => {
      const body = { owner_id: owner!, warehouse_id: warehouse!, reference, lines: lines.map((l) => ({ product_id: l.product_id!, quantity: formNumber(l.quantity), unit_price: formNumber(l.unit_price) })) };
      if (kind === "in") await logisticsApi.receive(body);
      else await logisticsApi.deliver(body);
      done(kind === "in" ? "Marfă recepționată." : "Marfă livrată.");
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["3pl-summary"] }), queryClient.invalidateQueries({ queryKey: ["3pl-stock"] })]);
      onClose();
    }, "Eroare.");
  const goods = (products.data?.items ?? []).filter((p) => !p.is_service);
  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={kind === "in" ? "Recepție marfă client (3PL)" : "Livrare marfă client (3PL)"}
      reads={[clients, products]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void submit()} disabled={!canBookLogistics({ owner, warehouse, lines }, saving)}>
          {kind === "in" ? "Recepționează" : "Livrează"}
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-3">
        <Field label="Client (proprietar) *">
          <select className={inputClass} value={owner ?? ""} onChange={(e) => setOwner(e.target.value ? Number(e.target.value) : null)}>
            <option value="">— alege client —</option>
            {(clients.data?.items ?? []).map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Depozit 3PL *">
          <select className={inputClass} value={warehouse ?? ""} onChange={(e) => setWarehouse(e.target.value ? Number(e.target.value) : null)}>
            {warehouses.map((w) => (
              <option key={w.id} value={w.id}>
                {w.code} · {w.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Referință (aviz / comandă)">
          <input className={inputClass} value={reference} onChange={(e) => setReference(e.target.value)} />
        </Field>
      </div>
      <div className="mt-4 space-y-2">
        <div className="flex items-center justify-between">
          <h3 className="text-sm font-semibold">Marfă</h3>
          <button type="button" className={buttonClass.small} onClick={() => setLines((ls) => [...ls, { product_id: null, quantity: "1", unit_price: "0" }])}>
            + Linie
          </button>
        </div>
        {lines.length === 0 ? <p className="text-sm text-slate-500">Adaugă cel puțin o linie de marfă.</p> : null}
        {lines.map((l, i) => (
          <div key={i} className="flex items-center gap-2">
            <select aria-label={`Produs linia ${i + 1}`} className={inputClass} value={l.product_id ?? ""} onChange={(e) => setLine(i, { product_id: e.target.value ? Number(e.target.value) : null })}>
              <option value="">— produs —</option>
              {goods.map((p) => (
                <option key={p.id} value={p.id}>
                  {p.code} — {p.name}
                </option>
              ))}
            </select>
            <input title="Cantitate" aria-label={`Cantitate linia ${i + 1}`} type="number" step="0.01" className={`${inputClass} w-28`} value={l.quantity} onChange={(e) => setLine(i, { quantity: e.target.value })} />
            <input title="Valoare declarată / buc" aria-label={`Valoare declarată linia ${i + 1}`} type="number" step="0.01" className={`${inputClass} w-32`} value={l.unit_price} onChange={(e) => setLine(i, { unit_price: e.target.value })} />
            <button type="button" aria-label={`Șterge linia ${i + 1}`} className={buttonClass.danger} onClick={() => setLines((ls) => ls.filter((_, j) => j !== i))}>
              <Trash2 className="h-4 w-4" aria-hidden />
            </button>
          </div>
        ))}
      </div>
    </PanelDialog>
  );
}

export function Logistics3plPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [filter, setFilter] = useState<number | null>(null);
  const [dialog, setDialog] = useState<"in" | "out" | null>(null);
  const warehouses = useQuery({ queryKey: ["logistics-warehouses", companyId], queryFn: () => warehousesApi.list("", "logistics") });
  const summary = useQuery({ queryKey: ["3pl-summary", companyId, filter], queryFn: () => logisticsApi.clientSummary(filter) });
  const stock = useQuery({ queryKey: ["3pl-stock", companyId, filter], queryFn: () => logisticsApi.clientStock(null, filter) });
  const list = (warehouses.data ?? []).filter((w) => w.is_active);
  const none = warehouses.isSuccess && list.length === 0;
  const rows = stock.data ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Logistică 3PL — stoc clienți" subtitle="Marfa clienților depozitată pe contul lor, separată de stocul propriu. Bază pentru facturarea depozitării.">
        <button type="button" className={buttonClass.primary} disabled={none || !warehouses.isSuccess} onClick={() => setDialog("in")}>
          <PackagePlus className="h-4 w-4" aria-hidden /> Recepție
        </button>
        <button type="button" className={buttonClass.secondary} disabled={none || !warehouses.isSuccess} onClick={() => setDialog("out")}>
          <PackageMinus className="h-4 w-4" aria-hidden /> Livrare
        </button>
      </PageHeader>
      {failedRead(warehouses) ? (
        <ReadFailure error={warehouses.error} onRetry={() => warehouses.refetch()} />
      ) : none ? (
        <p role="note" className="rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900">
          Nu există niciun depozit de tip logistică. Creează unul în{" "}
          <Link href="/gestiune" className="font-medium underline">
            Gestiuni
          </Link>{" "}
          (tip „Logistică / 3PL”) ca să poți primi marfă de la clienți.
        </p>
      ) : null}
      <select aria-label="Depozit 3PL" className="rounded-md border border-slate-300 px-2 py-2 text-sm" value={filter ?? ""} onChange={(e) => setFilter(e.target.value ? Number(e.target.value) : null)}>
        <option value="">Toate depozitele 3PL</option>
        {list.map((w) => (
          <option key={w.id} value={w.id}>
            {w.code} · {w.name}
          </option>
        ))}
      </select>
      {failedRead(summary) ? (
        <ReadFailure error={summary.error} onRetry={() => summary.refetch()} />
      ) : (summary.data ?? []).length === 0 ? (
        <p className="text-sm text-slate-500">{summary.isLoading ? "Se încarcă…" : "Niciun client cu stoc în depozitele 3PL."}</p>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
          {(summary.data ?? []).map((s) => (
            <div key={s.owner_id} data-testid="owner-card" className="rounded-xl border border-slate-200 bg-white p-3">
              <p className="font-medium">{s.owner_name}</p>
              <p className="text-sm text-slate-600">
                {s.sku_count} SKU · total {roQuantity(s.total_quantity)}
              </p>
            </div>
          ))}
        </div>
      )}
      <ListTable headers={["Client", "Produs", "Cod", "Depozit", "Cantitate"]}>
        {failedRead(stock) ? (
          <ReadFailureRow span={5} read={stock} />
        ) : stock.isLoading ? (
          <EmptyRow span={5}>Se încarcă…</EmptyRow>
        ) : rows.length === 0 ? (
          <EmptyRow span={5}>Niciun stoc de client. Înregistrează o recepție.</EmptyRow>
        ) : (
          rows.map((r) => (
            <tr key={`${r.owner_id}-${r.warehouse_id}-${r.product_id}`} data-testid="owner-stock-row">
              <td className={cellClass}>{r.owner_name}</td>
              <td className={cellClass}>{r.product_name}</td>
              <td className={`${cellClass} font-mono text-xs`}>{r.product_code}</td>
              <td className={cellClass}>{r.warehouse_code}</td>
              <td className={cellClass}>{roQuantity(r.quantity)}</td>
            </tr>
          ))
        )}
      </ListTable>
      {dialog ? <MoveDialog kind={dialog} warehouses={list} preselected={filter} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
