"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Lock, Plus, Save, Trash2, Unlock } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader, DialogActions, LoadError } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { apiClient } from "@/lib/api/client";
import { productsApi } from "@/lib/api/products";
import { apiPath, buildQueryString } from "@/lib/api/url";
import { useAuthStore } from "@/lib/auth/store";
import type { BadgeTone } from "@/lib/efactura/status";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { alertChips } from "@/lib/stock/production-rules";
import { roQuantity } from "@/lib/stock/stock-rules";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { awaitsLaterReads, failedRead, LaterReadFailure, ReadFailure } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

export interface StockLot {
  id: number;
  product_name: string;
  lot_code: string;
  quantity: string | number;
  expiry_date: string | null;
  supplier_name: string | null;
  expiry_status: "none" | "ok" | "expiring" | "expired" | string;
  is_blocked: boolean;
}

/** This page's own calls over the lots. */
const lotsApi = {
  list: (filters: { product_id?: number; only_in_stock?: boolean } = {}) =>
    apiClient.get<StockLot[]>(`/loturi${buildQueryString({ product_id: filters.product_id, only_in_stock: filters.only_in_stock ? true : undefined })}`, { expect: "list" }),
  alerts: (days = 30) => apiClient.get<StockLot[]>(`/loturi/alerte${buildQueryString({ days })}`, { expect: "list" }),
  create: (body: { product_id: number; lot_code: string; expiry_date: string | null; supplier_name: string }) => apiClient.post<StockLot>("/loturi", body, { queueOffline: true }),
  update: (id: number, body: { is_blocked: boolean }) => apiClient.patch<StockLot>(apiPath`/loturi/${id}`, body, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/loturi/${id}`, { queueOffline: true }),
};

const expiry: Record<string, { label: string; tone: BadgeTone }> = {
  none: { label: "Fără termen", tone: "grey" },
  ok: { label: "Valabil", tone: "emerald" },
  expiring: { label: "Expiră curând", tone: "amber" },
  expired: { label: "Expirat", tone: "rose" },
};
const chipTone: Record<string, string> = { expiring: "border-amber-300 bg-amber-50 text-amber-900", expired: "border-rose-300 bg-rose-50 text-rose-900" };

function NewLotDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [search, setSearch] = useState("");
  const [productId, setProductId] = useState<number | null>(null);
  const [code, setCode] = useState("");
  const [expiryDate, setExpiryDate] = useState("");
  const [supplier, setSupplier] = useState("");
  const { saving, runSave } = useSaveAction();
  const products = useQuery({ queryKey: ["products-for-lot", companyId, search], queryFn: () => productsApi.list({ q: search, limit: 20 }) });
  const list = products.data?.items ?? [];
  const save = () => {
    if (productId === null) {
      toast.error("Alege un produs.");
      return;
    }
    if (!code.trim()) {
      toast.error("Codul lotului e obligatoriu.");
      return;
    }
    void runSave(async (done) => {
      await lotsApi.create({ product_id: productId, lot_code: code.trim(), expiry_date: expiryDate || null, supplier_name: supplier });
      done("Lot adăugat.");
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["lots"] }), queryClient.invalidateQueries({ queryKey: ["lot-alerts"] })]);
      onClose();
    }, "Eroare.");
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Lot nou"
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving || awaitsLaterReads([products])}>
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <Field label="Produs">
          <input className={inputClass} placeholder="Caută produs…" value={search} onChange={(e) => setSearch(e.target.value)} />
        </Field>
        <LaterReadFailure read={products} />
        <select aria-label="Produse găsite" size={Math.min(Math.max(list.length, 2), 5)} className={inputClass} value={productId ?? ""} onChange={(e) => setProductId(Number(e.target.value))}>
          {list.slice(0, 20).map((p) => (
            <option key={p.id} value={p.id}>
              {p.code} — {p.name}
            </option>
          ))}
        </select>
        <Field label="Cod lot / serie">
          <input className={inputClass} value={code} onChange={(e) => setCode(e.target.value)} />
        </Field>
        <Field label="Termen valabilitate">
          <input type="date" className={inputClass} value={expiryDate} onChange={(e) => setExpiryDate(e.target.value)} />
        </Field>
        <Field label="Furnizor (opțional)">
          <input className={inputClass} value={supplier} onChange={(e) => setSupplier(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

export function LotsPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [onlyInStock, setOnlyInStock] = useState(false);
  const [creating, setCreating] = useState(false);
  const lots = useQuery({ queryKey: ["lots", companyId, onlyInStock], queryFn: () => lotsApi.list({ only_in_stock: onlyInStock }) });
  const alerts = useQuery({ queryKey: ["lot-alerts", companyId], queryFn: () => lotsApi.alerts(30) });
  const { chips, count } = alertChips(alerts.data ?? []);
  const refetch = () => Promise.all([queryClient.invalidateQueries({ queryKey: ["lots"] }), queryClient.invalidateQueries({ queryKey: ["lot-alerts"] })]);

  const toggle = async (lot: StockLot) => {
    await saveAndTell(async () => {
      await lotsApi.update(lot.id, { is_blocked: !lot.is_blocked });
      await refetch();
    }, "Eroare.");
  };
  const remove = async (lot: StockLot) => {
    if (!(await confirmDialog("Ștergi lotul?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await lotsApi.remove(lot.id);
      done("Lot șters.");
      await refetch();
    }, "Eroare.");
  };
  const rows = lots.data ?? [];

  return (
    <div className="space-y-4">
      <PageHeader title="Loturi & termen de valabilitate" subtitle="Trasabilitate pe lot/serie cu termen de valabilitate (food, pharma, distribuție).">
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Lot nou
        </button>
      </PageHeader>
      {failedRead(alerts) ? (
        <ReadFailure error={alerts.error} onRetry={() => alerts.refetch()} />
      ) : count > 0 ? (
        <section aria-label="Alerte expirare" className="space-y-2 rounded-xl border border-amber-300 bg-amber-50 p-3">
          <p className="text-sm font-medium text-amber-900">{count} lot(uri) cu stoc care expiră în 30 zile sau au expirat</p>
          <div className="flex flex-wrap gap-2">
            {chips.map((l) => (
              <span key={l.id} data-testid="lot-alert-chip" className={`rounded-full border px-2 py-0.5 text-xs ${ownEntry(chipTone, l.expiry_status) ?? "border-slate-300 bg-white text-slate-700"}`}>
                {l.product_name} · {l.lot_code} · {formatRoDate(l.expiry_date)}
              </span>
            ))}
          </div>
        </section>
      ) : null}
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={onlyInStock} onChange={(e) => setOnlyInStock(e.target.checked)} /> Doar loturi cu stoc &gt; 0
      </label>
      {lots.isError ? (
        <LoadError error={lots.error} onRetry={() => lots.refetch()} fallback="Eroare la încărcarea loturilor." />
      ) : (
        <ListTable headers={["Produs", "Lot/Serie", "Cantitate", "Expiră", "Furnizor", "Stare", ""]}>
          {failedRead(lots) ? null : lots.isLoading ? (
            <EmptyRow span={7}>Se încarcă…</EmptyRow>
          ) : rows.length === 0 ? (
            <EmptyRow span={7}>Niciun lot înregistrat.</EmptyRow>
          ) : (
            rows.map((l) => {
              const e = ownEntry(expiry, l.expiry_status) ?? { label: l.expiry_status, tone: "grey" as BadgeTone };
              return (
                <tr key={l.id} data-testid="lot-row" className={l.is_blocked ? "opacity-50" : ""}>
                  <td className={cellClass}>{l.product_name}</td>
                  <td className={`${cellClass} font-mono text-xs`}>{l.lot_code}</td>
                  <td className={cellClass}>{roQuantity(l.quantity)}</td>
                  <td className={cellClass}>{formatRoDate(l.expiry_date)}</td>
                  <td className={cellClass}>{l.supplier_name || "—"}</td>
                  <td className={`${cellClass} space-x-1`}>
                    <StatusBadge tone={e.tone}>{e.label}</StatusBadge>
                    {l.is_blocked ? <> <StatusBadge tone="red">Blocat</StatusBadge></> : null}
                  </td>
                  <td className={`${cellClass} whitespace-nowrap`}>
                    <button
                      type="button"
                      title={l.is_blocked ? "Deblochează" : "Blochează (carantină)"}
                      aria-label={`${l.is_blocked ? "Deblochează" : "Blochează (carantină)"} ${l.lot_code}`}
                      className={buttonClass.icon}
                      onClick={() => void toggle(l)}
                    >
                      {l.is_blocked ? <Unlock className="h-4 w-4" aria-hidden /> : <Lock className="h-4 w-4" aria-hidden />}
                    </button>
                    <button type="button" title="Șterge (doar fără mișcări)" aria-label={`Șterge ${l.lot_code}`} className={buttonClass.danger} onClick={() => void remove(l)}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </td>
                </tr>
              );
            })
          )}
        </ListTable>
      )}
      {creating ? <NewLotDialog onClose={() => setCreating(false)} /> : null}
    </div>
  );
}
