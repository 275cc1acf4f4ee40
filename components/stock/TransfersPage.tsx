"use client";

import { useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Trash2 } from "lucide-react";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { productsApi } from "@/lib/api/products";
import { transfersApi } from "@/lib/api/transfers";
import { warehousesApi } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate, localToday } from "@/lib/invoices/display-dates";
import { chooseSource, destinationChoices, transferItems, transferProblem, type TransferFormState } from "@/lib/stock/transfer-form";
import { alertDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { failedRead } from "@/components/ui/read-gate";

function TransferDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [state, setState] = useState<TransferFormState>({ from: null, to: null, lines: [{ product_id: null, quantity: "1" }] });
  const [date, setDate] = useState(() => localToday());
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const warehouses = useQuery({ queryKey: ["gestiuni-picker"], queryFn: () => warehousesApi.list(), staleTime: 300_000 });
  const products = useQuery({ queryKey: ["produse-picker"], queryFn: () => productsApi.list({ is_service: false, limit: 500 }), staleTime: 300_000 });
  const list = (warehouses.data ?? []).filter((w) => w.is_active);
  const goods = (products.data?.items ?? []).filter((p) => !p.is_service && p.is_active !== false);
  const setLine = (i: number, change: Partial<TransferFormState["lines"][number]>) =>
    setState((s) => ({ ...s, lines: s.lines.map((l, j) => (j === i ? { ...l, ...change } : l)) }));

  const submit = () => {
    const problem = transferProblem(state);
    if (problem) {
      void alertDialog(problem);
      return;
    }
    void runSave(async (done) => {
      const answer = await transfersApi.create({ from_warehouse_id: state.from!, to_warehouse_id: state.to!, transfer_date: date, notes, items: transferItems(state.lines) });
      done(`Transfer ${answer.number} creat.`);
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["transferuri"] }), queryClient.invalidateQueries({ queryKey: ["stoc-balante"] })]);
      onClose();
    }, "Eroare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title="Transfer nou între gestiuni"
      reads={[warehouses, products]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={submit} disabled={saving}>
          Execută transfer
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Din gestiune *">
          <select className={inputClass} value={state.from ?? ""} onChange={(e) => setState((s) => chooseSource(s, e.target.value ? Number(e.target.value) : null))}>
            <option value="">—</option>
            {list.map((w) => (
              <option key={w.id} value={w.id}>
                {w.code} — {w.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="În gestiune *">
          <select className={inputClass} value={state.to ?? ""} onChange={(e) => setState((s) => ({ ...s, to: e.target.value ? Number(e.target.value) : null }))}>
            <option value="">—</option>
            {destinationChoices(list, state.from).map((w) => (
              <option key={w.id} value={w.id}>
                {w.code} — {w.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Data">
          <input type="date" className={inputClass} value={date} onChange={(e) => setDate(e.target.value)} />
        </Field>
        <Field label="Note">
          <input className={inputClass} value={notes} onChange={(e) => setNotes(e.target.value)} />
        </Field>
      </div>
      <h3 className="mb-2 mt-4 text-sm font-semibold">Produse transferate</h3>
      <div className="space-y-2">
        {state.lines.map((l, i) => (
          <div key={i} className="flex items-end gap-2">
            <Field label={`Produs ${i + 1}`} className="flex-1">
              <select className={inputClass} value={l.product_id ?? ""} onChange={(e) => setLine(i, { product_id: e.target.value ? Number(e.target.value) : null })}>
                <option value="">—</option>
                {goods.map((p) => (
                  <option key={p.id} value={p.id}>
                    {p.code} — {p.name}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="Cantitate" className="w-28">
              <input type="number" step="0.01" className={inputClass} value={l.quantity} onChange={(e) => setLine(i, { quantity: e.target.value })} />
            </Field>
            {state.lines.length >= 2 ? (
              <button type="button" className={buttonClass.danger} aria-label={`Șterge linia ${i + 1}`} onClick={() => setState((s) => ({ ...s, lines: s.lines.filter((_, j) => j !== i) }))}>
                <Trash2 className="h-4 w-4" aria-hidden />
              </button>
            ) : null}
          </div>
        ))}
        <button type="button" className={buttonClass.small} onClick={() => setState((s) => ({ ...s, lines: [...s.lines, { product_id: null, quantity: "1" }] }))}>
          + Adaugă linie
        </button>
      </div>
    </PanelDialog>
  );
}

export function TransfersPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const { page, perPage, offset, setPage, setPerPage } = usePagination();
  const [open, setOpen] = useState(false);
  const list = useQuery({
    queryKey: ["transferuri", companyId, page, perPage],
    queryFn: () => transfersApi.list({ limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Transferuri între gestiuni">
        <button type="button" className={buttonClass.primary} onClick={() => setOpen(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Transfer nou
        </button>
      </PageHeader>
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea transferurilor." />
      ) : (
        <>
          <ListTable headers={["Nr", "Data", "Din gestiune", "→", "În gestiune", "Linii", "Status"]}>
            {failedRead(list) ? null : list.isLoading ? (
              <EmptyRow span={7}>Se încarcă…</EmptyRow>
            ) : rows.length === 0 ? (
              <EmptyRow span={7}>Niciun transfer înregistrat.</EmptyRow>
            ) : (
              rows.map((t) => (
                <tr key={t.id} data-testid="transfer-row">
                  <td className={`${cellClass} font-medium`}>{t.number}</td>
                  <td className={cellClass}>{formatRoDate(t.transfer_date)}</td>
                  <td className={cellClass}>{t.from_warehouse_code}</td>
                  <td className={cellClass}>→</td>
                  <td className={cellClass}>{t.to_warehouse_code}</td>
                  <td className={cellClass}>{t.items.length}</td>
                  <td className={cellClass}>{t.status}</td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {open ? <TransferDialog onClose={() => setOpen(false)} /> : null}
    </div>
  );
}
