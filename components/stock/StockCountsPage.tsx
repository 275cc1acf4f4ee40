"use client";

import { useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ClipboardList, FolderOpen, Save, SlidersHorizontal } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { productsApi } from "@/lib/api/products";
import { stockCountsApi, stockCountStatusLabels } from "@/lib/api/stock-counts";
import { stockMovementsApi } from "@/lib/api/stock-movements";
import { warehousesApi } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import type { BadgeTone } from "@/lib/efactura/status";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { adjustmentRequest, countDifference, countedText, draftItems, readOnlyText, roQuantity, type QuickAdjustment } from "@/lib/stock/stock-rules";
import { usePagination } from "@/lib/ui/use-pagination";
import { failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const tones: Record<string, BadgeTone> = { draft: "amber", done: "emerald", cancelled: "grey" };
const diffClass = { green: "text-green-700", red: "text-red-600", grey: "text-slate-500" } as const;

function useRefetchStock() {
  const queryClient = useQueryClient();
  return () => Promise.all([queryClient.invalidateQueries({ queryKey: ["inventariere"] }), queryClient.invalidateQueries({ queryKey: ["stoc-balante"] })]);
}

function useWarehouses() {
  return useQuery({ queryKey: ["gestiuni-picker"], queryFn: () => warehousesApi.list(), staleTime: 300_000 });
}

function CountDialog({ id, onClose }: { id: number; onClose: () => void }) {
  const refetch = useRefetchStock();
  const count = useQuery({ queryKey: ["inventariere", id], queryFn: () => stockCountsApi.get(id) });
  const [edits, setEdits] = useState<Record<number, string>>({});
  const { saving, runSave } = useSaveAction();
  const data = count.data;
  const editable = data?.status === "draft";

  const save = () =>
    runSave(async (done) => {
      await stockCountsApi.update(id, { items: draftItems(edits) });
      done("Salvat.");
      await refetch();
    }, "Eroare.");

  const finalize = () =>
    runSave(async (done) => {
      // A failed save throws here, so nothing is finalized.
      await stockCountsApi.update(id, { items: draftItems(edits) });
      await stockCountsApi.finalize(id);
      done("Inventariere finalizată — ajustări generate.");
      await refetch();
      onClose();
    }, "Eroare.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={data ? `Inventariere ${data.number} — ${data.warehouse_code}` : "Inventariere"}
      reads={[count]}
      footer={
        editable ? (
          <>
            <button type="button" className={buttonClass.secondary} disabled={saving} onClick={() => void save()}>
              <Save className="h-4 w-4" aria-hidden /> Salvează ciornă
            </button>
            <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void finalize()}>
              <ClipboardList className="h-4 w-4" aria-hidden /> Finalizează &amp; ajustează stocul
            </button>
          </>
        ) : undefined
      }
    >
      {!data ? null : (
        <div className="space-y-3">
          {!editable ? <p className="rounded-lg bg-slate-50 px-3 py-2 text-sm text-slate-700">{readOnlyText(data.status)}</p> : null}
          <ListTable headers={["Produs", "Scriptic", "Numărat", "Diferență"]}>
            {data.items.map((l) => {
              const value = countedText(edits[l.id], l.counted_quantity);
              const diff = countDifference(value, l.system_quantity);
              return (
                <tr key={l.id} data-testid="count-line">
                  <td className={cellClass}>
                    {l.product_code} — {l.product_name} <span className="text-xs text-slate-500">({l.unit})</span>
                  </td>
                  <td className={cellClass}>{roQuantity(l.system_quantity)}</td>
                  <td className={`${cellClass} w-36`}>
                    <input
                      aria-label={`Numărat ${l.product_code}`}
                      type="number"
                      step="0.0001"
                      disabled={!editable}
                      className={inputClass}
                      value={value}
                      onChange={(e) => setEdits((x) => ({ ...x, [l.id]: e.target.value }))}
                    />
                  </td>
                  <td className={`${cellClass} font-medium ${diffClass[diff.tone]}`}>{diff.text}</td>
                </tr>
              );
            })}
          </ListTable>
        </div>
      )}
    </PanelDialog>
  );
}

function NewCountDialog({ onClose, onOpened }: { onClose: () => void; onOpened: (id: number) => void }) {
  const refetch = useRefetchStock();
  const warehouses = useWarehouses();
  const [warehouse, setWarehouse] = useState("");
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const open = () => {
    if (!warehouse) {
      toast.error("Selectează gestiunea.");
      return;
    }
    void runSave(async (done) => {
      const answer = await stockCountsApi.create({ warehouse_id: Number(warehouse), notes });
      done(`Inventariere ${answer.number} deschisă.`);
      await refetch();
      onOpened(answer.id);
    }, "Eroare.");
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Inventariere nouă"
      reads={[warehouses]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={open} disabled={saving}>
          Deschide
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <Field label="Gestiune *">
          <select className={inputClass} value={warehouse} onChange={(e) => setWarehouse(e.target.value)}>
            <option value="">—</option>
            {(warehouses.data ?? []).filter((w) => w.is_active).map((w) => (
              <option key={w.id} value={w.id}>
                {w.code} — {w.name}
              </option>
            ))}
          </select>
          <span className="mt-1 block text-xs text-slate-500">Se preia automat stocul scriptic curent al gestiunii.</span>
        </Field>
        <Field label="Note">
          <input className={inputClass} value={notes} onChange={(e) => setNotes(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function QuickAdjustDialog({ onClose }: { onClose: () => void }) {
  const refetch = useRefetchStock();
  const queryClient = useQueryClient();
  const warehouses = useWarehouses();
  const products = useQuery({ queryKey: ["produse-picker"], queryFn: () => productsApi.list({ is_service: false, limit: 500 }), staleTime: 300_000 });
  const [form, setForm] = useState<QuickAdjustment>({ product_id: null, warehouse_id: null, direction: "in", quantity: "1", unit_price: "0", reason: "" });
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof QuickAdjustment>(key: K, value: QuickAdjustment[K]) => setForm((f) => ({ ...f, [key]: value }));
  const submit = () => {
    const request = adjustmentRequest(form);
    if ("error" in request) {
      toast.error(request.error);
      return;
    }
    void runSave(async (done) => {
      await stockMovementsApi.adjust(request.body);
      done("Stoc ajustat.");
      await Promise.all([refetch(), queryClient.invalidateQueries({ queryKey: ["stoc-miscari"] })]);
      onClose();
    }, "Eroare.");
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Ajustare rapidă de stoc"
      reads={[products, warehouses]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={submit} disabled={saving}>
          Ajustează
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Produs *" className="md:col-span-2">
          <select className={inputClass} value={form.product_id ?? ""} onChange={(e) => set("product_id", e.target.value ? Number(e.target.value) : null)}>
            <option value="">—</option>
            {(products.data?.items ?? []).filter((p) => !p.is_service).map((p) => (
              <option key={p.id} value={p.id}>
                {p.code} — {p.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Gestiune *">
          <select className={inputClass} value={form.warehouse_id ?? ""} onChange={(e) => set("warehouse_id", e.target.value ? Number(e.target.value) : null)}>
            <option value="">—</option>
            {(warehouses.data ?? []).filter((w) => w.is_active).map((w) => (
              <option key={w.id} value={w.id}>
                {w.code} — {w.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Sens">
          <select className={inputClass} value={form.direction} onChange={(e) => set("direction", e.target.value as "in" | "out")}>
            <option value="in">Intrare (+)</option>
            <option value="out">Ieșire (−)</option>
          </select>
        </Field>
        <Field label="Cantitate">
          <input type="number" step="0.0001" className={inputClass} value={form.quantity} onChange={(e) => set("quantity", e.target.value)} />
        </Field>
        {form.direction === "in" ? (
          <Field label="Preț unitar">
            <input type="number" step="0.01" className={inputClass} value={form.unit_price} onChange={(e) => set("unit_price", e.target.value)} />
          </Field>
        ) : null}
        <Field label="Motiv" className="md:col-span-2">
          <input className={inputClass} placeholder="Casare, corecție, stoc inițial…" value={form.reason} onChange={(e) => set("reason", e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

export function StockCountsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const { page, perPage, offset, setPage, setPerPage } = usePagination();
  const [dialog, setDialog] = useState<"new" | "adjust" | null>(null);
  const [openId, setOpenId] = useState<number | null>(null);
  const list = useQuery({
    queryKey: ["inventariere", companyId, page, perPage],
    queryFn: () => stockCountsApi.list({ limit: perPage, offset }),
    staleTime: 30_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Inventariere & ajustări">
        <button type="button" className={buttonClass.secondary} onClick={() => setDialog("adjust")}>
          <SlidersHorizontal className="h-4 w-4" aria-hidden /> Ajustare rapidă
        </button>
        <button type="button" className={buttonClass.primary} onClick={() => setDialog("new")}>
          <ClipboardList className="h-4 w-4" aria-hidden /> Inventariere nouă
        </button>
      </PageHeader>
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea inventarierilor." />
      ) : (
        <>
          <ListTable headers={["Nr", "Data", "Gestiune", "Linii", "Status", ""]}>
            {failedRead(list) ? null : list.isLoading ? (
              <EmptyRow span={6}>Se încarcă…</EmptyRow>
            ) : rows.length === 0 ? (
              <EmptyRow span={6}>Nicio inventariere înregistrată.</EmptyRow>
            ) : (
              rows.map((c) => (
                <tr key={c.id} data-testid="count-row">
                  <td className={`${cellClass} font-medium`}>{c.number}</td>
                  <td className={cellClass}>{formatRoDate(c.count_date)}</td>
                  <td className={cellClass}>{c.warehouse_code}</td>
                  <td className={cellClass}>{c.items.length}</td>
                  <td className={cellClass}>
                    <StatusBadge tone={ownEntry(tones, c.status) ?? "grey"}>{ownEntry(stockCountStatusLabels, c.status) ?? c.status}</StatusBadge>
                  </td>
                  <td className={cellClass}>
                    <button type="button" className={buttonClass.small} onClick={() => setOpenId(c.id)}>
                      <FolderOpen className="h-3 w-3" aria-hidden /> Deschide
                    </button>
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {dialog === "new" ? (
        <NewCountDialog
          onClose={() => setDialog(null)}
          onOpened={(id) => {
            setDialog(null);
            setOpenId(id);
          }}
        />
      ) : null}
      {dialog === "adjust" ? <QuickAdjustDialog onClose={() => setDialog(null)} /> : null}
      {openId !== null ? <CountDialog key={openId} id={openId} onClose={() => setOpenId(null)} /> : null}
    </div>
  );
}
