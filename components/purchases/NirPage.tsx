"use client";

import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Ban, Eye, Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { nirApi, type GoodsReceipt, type GoodsReceiptLineInput } from "@/lib/api/nir";
import { supplierItems, suppliersApi } from "@/lib/api/suppliers";
import { useAuthStore } from "@/lib/auth/store";
import { formatMoney } from "@/lib/format/money";
import { formatRoDate, localToday } from "@/lib/invoices/display-dates";
import { newReceiptLine, pickProduct, receiptCountText, receiptProblem } from "@/lib/purchases/nir-lines";
import { formNumber } from "@/lib/purchases/product-form";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "./page-parts";
import { ProductSearchInput } from "./ProductSearchInput";
import { failedRead } from "@/components/ui/read-gate";

const total = (r: GoodsReceipt) => `${Number(r.total_with_vat).toFixed(2)} ${r.currency}`;

function StatusText({ status }: { status: string }) {
  return <span className={status === "cancelled" ? "text-slate-400" : "text-slate-800"}>{status}</span>;
}

/** A line as typed: the numbers stay text until saving, so "1," or "0.0" can be typed. */
type DraftLine = Omit<GoodsReceiptLineInput, "quantity" | "unit_price_no_vat" | "vat_rate"> & { quantity: string; unit_price_no_vat: string; vat_rate: string };

const toDraft = (l: GoodsReceiptLineInput): DraftLine => ({ ...l, quantity: String(l.quantity), unit_price_no_vat: String(l.unit_price_no_vat), vat_rate: String(l.vat_rate) });
const fromDraft = (l: DraftLine): GoodsReceiptLineInput => ({ ...l, quantity: formNumber(l.quantity), unit_price_no_vat: formNumber(l.unit_price_no_vat), vat_rate: formNumber(l.vat_rate) });

function NewReceiptDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const suppliers = useQuery({ queryKey: ["suppliers-picker"], queryFn: () => suppliersApi.list(), staleTime: 300_000 });
  const [supplierId, setSupplierId] = useState<number | null>(null);
  const [date, setDate] = useState(() => localToday());
  const [doc, setDoc] = useState("");
  const [warehouse, setWarehouse] = useState("");
  const [lines, setLines] = useState<DraftLine[]>([toDraft(newReceiptLine())]);
  const { saving, runSave } = useSaveAction();
  const setLine = (i: number, change: Partial<DraftLine> | ((l: DraftLine) => DraftLine)) =>
    setLines((ls) => ls.map((l, j) => (j === i ? (typeof change === "function" ? change(l) : { ...l, ...change }) : l)));

  const save = () => {
    const items = lines.map(fromDraft);
    const problem = receiptProblem(supplierId, items);
    if (problem) {
      toast.error(problem);
      return;
    }
    void runSave(async (done) => {
      const answer = await nirApi.create({ supplier_id: supplierId!, receipt_date: date, accompanying_document: doc, warehouse_code: warehouse, items });
      done(`NIR ${answer.number} creat.`);
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["nir"] }), queryClient.invalidateQueries({ queryKey: ["stoc-balante"] })]);
      onClose();
    }, "Eroare.");
  };

  const numberCell = (i: number, key: "quantity" | "unit_price_no_vat" | "vat_rate", label: string, step: string) => (
    <input
      aria-label={`${label} rândul ${i + 1}`}
      type="number"
      step={step}
      className={inputClass}
      value={lines[i][key]}
      onChange={(e) => setLine(i, { [key]: e.target.value })}
    />
  );

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="xl"
      title="NIR nou"
      reads={[suppliers]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          Salvează NIR
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-4">
        <Field label="Furnizor *">
          <select className={inputClass} value={supplierId ?? ""} onChange={(e) => setSupplierId(e.target.value ? Number(e.target.value) : null)}>
            <option value="">— Selectează —</option>
            {supplierItems(suppliers.data).map((s) => (
              <option key={s.id} value={s.id}>
                {s.name} ({s.cui})
              </option>
            ))}
          </select>
        </Field>
        <Field label="Data recepție">
          <input type="date" className={inputClass} value={date} onChange={(e) => setDate(e.target.value)} />
        </Field>
        <Field label="Document însoțitor">
          <input className={inputClass} placeholder="Nr aviz/factură furnizor" value={doc} onChange={(e) => setDoc(e.target.value)} />
        </Field>
        <Field label="Cod gestiune">
          <input className={inputClass} value={warehouse} onChange={(e) => setWarehouse(e.target.value)} />
        </Field>
      </div>
      <div className="mb-2 mt-4 flex items-center justify-between">
        <h3 className="text-sm font-semibold">Linii produse</h3>
        <button type="button" className={buttonClass.small} onClick={() => setLines((ls) => [...ls, toDraft(newReceiptLine())])}>
          <Plus className="h-3 w-3" aria-hidden /> Adaugă linie
        </button>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full min-w-[720px] text-left text-sm">
          <thead className="text-xs uppercase text-slate-500">
            <tr>
              {["Produs *", "Cod", "UM", "Cantitate", "Preț FTV", "TVA%", ""].map((h) => (
                <th key={h} className="px-1 py-1 font-medium">
                  {h}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {lines.map((l, i) => (
              <tr key={i}>
                <td className="w-72 px-1 py-1">
                  <ProductSearchInput
                    label={`Produs rândul ${i + 1}`}
                    value={l.product_name}
                    onText={(text) => setLine(i, { product_name: text })}
                    onPick={(p) => setLine(i, (current) => toDraft(pickProduct(fromDraft(current), p)))}
                  />
                </td>
                <td className="px-1 py-1">
                  <input aria-label={`Cod rândul ${i + 1}`} className={inputClass} value={l.product_code} onChange={(e) => setLine(i, { product_code: e.target.value })} />
                </td>
                <td className="w-20 px-1 py-1">
                  <input aria-label={`UM rândul ${i + 1}`} className={inputClass} value={l.unit} onChange={(e) => setLine(i, { unit: e.target.value })} />
                </td>
                <td className="w-24 px-1 py-1">{numberCell(i, "quantity", "Cantitate", "0.01")}</td>
                <td className="w-24 px-1 py-1">{numberCell(i, "unit_price_no_vat", "Preț FTV", "0.01")}</td>
                <td className="w-20 px-1 py-1">{numberCell(i, "vat_rate", "TVA%", "1")}</td>
                <td className="px-1 py-1">
                  {lines.length >= 2 ? (
                    <button type="button" className={buttonClass.danger} aria-label={`Șterge linia ${i + 1}`} onClick={() => setLines((ls) => ls.filter((_, j) => j !== i))}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  ) : null}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </PanelDialog>
  );
}

function ReceiptDetails({ receipt, onClose }: { receipt: GoodsReceipt; onClose: () => void }) {
  const two = (v: string | number) => formatMoney(v);
  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={`NIR ${receipt.number}`}
      description={`${receipt.supplier_name} • ${formatRoDate(receipt.receipt_date)}`}
      footer={
        <button type="button" className={buttonClass.secondary} onClick={onClose}>
          Închide
        </button>
      }
    >
      <div className="mb-4 grid grid-cols-2 gap-2 text-sm md:grid-cols-4">
        {[
          ["Document însoțitor", receipt.accompanying_document || "—"],
          ["Gestiune", receipt.warehouse_code || "—"],
          ["Status", receipt.status],
          ["Total cu TVA", total(receipt)],
        ].map(([label, value]) => (
          <div key={label} className="rounded-lg bg-slate-50 p-2">
            <p className="text-xs text-slate-500">{label}</p>
            <p className="font-medium">{value}</p>
          </div>
        ))}
      </div>
      {receipt.items.length === 0 ? (
        <p className="text-sm text-slate-500">Fără linii.</p>
      ) : (
        <ListTable headers={["Produs", "Cod", "UM", "Cant.", "Preț FTV", "TVA%", "Total"]}>
          {receipt.items.map((l) => (
            <tr key={l.id}>
              <td className={cellClass}>{l.product_name}</td>
              <td className={cellClass}>{l.product_code || "—"}</td>
              <td className={cellClass}>{l.unit}</td>
              <td className={cellClass}>{two(l.quantity)}</td>
              <td className={cellClass}>{two(l.unit_price_no_vat)}</td>
              <td className={cellClass}>{Math.round(Number(l.vat_rate))}%</td>
              <td className={cellClass}>{two(l.total)}</td>
            </tr>
          ))}
        </ListTable>
      )}
    </PanelDialog>
  );
}

export function NirPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search] });
  const [creating, setCreating] = useState(false);
  const [details, setDetails] = useState<GoodsReceipt | null>(null);
  const list = useQuery({
    queryKey: ["nir", companyId, page, perPage, search],
    queryFn: () => nirApi.list({ q: search, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];

  const cancel = async (r: GoodsReceipt) => {
    if (!(await confirmDialog(`Anulezi NIR-ul „${r.number}"? Mișcările de stoc vor fi inversate.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      const answer = await nirApi.cancel(r.id);
      done(answer?.message || "NIR anulat.");
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["nir"] }), queryClient.invalidateQueries({ queryKey: ["stoc-balante"] })]);
    }, "Anulare eșuată.");
  };

  return (
    <div className="space-y-4">
      <PageHeader title="NIR — Note Intrare Recepție" subtitle={list.data ? receiptCountText(list.data.count) : " "}>
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> NIR nou
        </button>
      </PageHeader>
      <SearchField value={typed} onChange={setTyped} placeholder="Caută după număr NIR sau document însoțitor..." label="Caută NIR" className="relative block max-w-xl" />
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea NIR-urilor." />
      ) : (
        <>
          <div className="hidden md:block">
            <ListTable headers={["Nr NIR", "Furnizor", "Document însoțitor", "Data", "Total", "Status", "Acțiuni"]}>
              {failedRead(list) ? null : list.isLoading ? (
                <EmptyRow span={7}>Se încarcă…</EmptyRow>
              ) : rows.length === 0 ? (
                <EmptyRow span={7}>Niciun NIR înregistrat încă.</EmptyRow>
              ) : (
                rows.map((r) => (
                  <tr key={r.id} data-testid="nir-row" className={r.status === "cancelled" ? "text-slate-400" : ""}>
                    <td className={`${cellClass} font-medium`}>{r.number}</td>
                    <td className={cellClass}>{r.supplier_name}</td>
                    <td className={cellClass}>{r.accompanying_document || "—"}</td>
                    <td className={cellClass}>{formatRoDate(r.receipt_date)}</td>
                    <td className={`${cellClass} whitespace-nowrap`}>{total(r)}</td>
                    <td className={cellClass}>
                      <StatusText status={r.status} />
                    </td>
                    <td className={`${cellClass} whitespace-nowrap`}>
                      <button type="button" title="Vezi detalii" aria-label={`Vezi detalii ${r.number}`} className={buttonClass.icon} onClick={() => setDetails(r)}>
                        <Eye className="h-4 w-4" aria-hidden />
                      </button>
                      {r.status !== "cancelled" ? (
                        <button type="button" title="Anulează" aria-label={`Anulează ${r.number}`} className={buttonClass.danger} onClick={() => void cancel(r)}>
                          <Ban className="h-4 w-4" aria-hidden />
                        </button>
                      ) : null}
                    </td>
                  </tr>
                ))
              )}
            </ListTable>
          </div>
          <div className="space-y-2 md:hidden">
            {rows.length === 0 && !list.isLoading ? <p className="text-sm text-slate-500">Niciun NIR înregistrat încă.</p> : null}
            {rows.map((r) => (
              <div key={r.id} className={`space-y-1 rounded-xl border border-slate-200 bg-white p-3 text-sm ${r.status === "cancelled" ? "text-slate-400" : ""}`}>
                <div className="flex justify-between gap-2">
                  <span className="font-medium">{r.number}</span>
                  <StatusText status={r.status} />
                </div>
                <p>{r.supplier_name}</p>
                <p>Doc: {r.accompanying_document || "—"}</p>
                <p>
                  {formatRoDate(r.receipt_date)} · {total(r)}
                </p>
                <div className="flex gap-2">
                  <button type="button" className={buttonClass.small} onClick={() => setDetails(r)}>
                    Detalii
                  </button>
                  {r.status !== "cancelled" ? (
                    <button type="button" className={buttonClass.small} onClick={() => void cancel(r)}>
                      Anulează
                    </button>
                  ) : null}
                </div>
              </div>
            ))}
          </div>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {creating ? <NewReceiptDialog onClose={() => setCreating(false)} /> : null}
      {details ? <ReceiptDetails receipt={details} onClose={() => setDetails(null)} /> : null}
    </div>
  );
}
