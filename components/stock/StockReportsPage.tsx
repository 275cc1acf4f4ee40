"use client";

import { useState } from "react";
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { cellClass, EmptyRow, PageHeader, LoadError } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { productsApi } from "@/lib/api/products";
import { stockMovementsApi, stockMovementTypeLabels, type StockMovementType } from "@/lib/api/stock-movements";
import { warehousesApi } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { leiText, movementQuantity, movementTones, roQuantity } from "@/lib/stock/stock-rules";
import { usePagination } from "@/lib/ui/use-pagination";
import { failedRead, LaterReadFailure, ReadFailure } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

type Tab = "card" | "alerts" | "value";
const TABS: { key: Tab; label: string }[] = [
  { key: "card", label: "Fișă de magazie" },
  { key: "alerts", label: "Alerte stoc minim" },
  { key: "value", label: "Valoare stoc" },
];

function StockCard({ companyId }: { companyId: unknown }) {
  const [product, setProduct] = useState("");
  const [warehouse, setWarehouse] = useState("");
  const [type, setType] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [product, warehouse, type] });
  const products = useQuery({ queryKey: ["produse-picker"], queryFn: () => productsApi.list({ is_service: false, limit: 500 }), staleTime: 300_000 });
  const warehouses = useQuery({ queryKey: ["gestiuni-picker"], queryFn: () => warehousesApi.list(), staleTime: 300_000 });
  const list = useQuery({
    queryKey: ["stoc-miscari", companyId, product, warehouse, type, page, perPage],
    queryFn: () => stockMovementsApi.movements({ product_id: product ? Number(product) : null, warehouse_id: warehouse ? Number(warehouse) : null, movement_type: type, limit: perPage, offset }),
    staleTime: 30_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  const select = "rounded-md border border-slate-300 px-2 py-2 text-sm";
  return (
    <div className="space-y-3">
      <div className="flex flex-wrap gap-2">
        <select aria-label="Produs" className={select} value={product} onChange={(e) => setProduct(e.target.value)}>
          <option value="">Toate produsele</option>
          {(products.data?.items ?? []).filter((p) => !p.is_service).map((p) => (
            <option key={p.id} value={p.id}>
              {p.code} — {p.name}
            </option>
          ))}
        </select>
        <select aria-label="Gestiune" className={select} value={warehouse} onChange={(e) => setWarehouse(e.target.value)}>
          <option value="">Toate gestiunile</option>
          {(warehouses.data ?? []).map((w) => (
            <option key={w.id} value={w.id}>
              {w.code} — {w.name}
            </option>
          ))}
        </select>
        <select aria-label="Tip mișcare" className={select} value={type} onChange={(e) => setType(e.target.value)}>
          <option value="">Toate tipurile</option>
          {(Object.keys(stockMovementTypeLabels) as StockMovementType[]).map((t) => (
            <option key={t} value={t}>
              {stockMovementTypeLabels[t]}
            </option>
          ))}
        </select>
      </div>
      {/* A filter whose choices did not arrive says so, rather than offering only "all". */}
      <LaterReadFailure read={products} className="" />
      <LaterReadFailure read={warehouses} className="" />
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea mișcărilor." />
      ) : (
        <>
          <ListTable headers={["Data", "Tip", "Produs", "Gestiune", "Cantitate", "Preț unitar", "Referință"]}>
            {failedRead(list) ? null : list.isLoading ? (
              <EmptyRow span={7}>Se încarcă…</EmptyRow>
            ) : rows.length === 0 ? (
              <EmptyRow span={7}>Nicio mișcare găsită.</EmptyRow>
            ) : (
              rows.map((m) => {
                const q = movementQuantity(m.quantity);
                return (
                  <tr key={m.id} data-testid="movement-row">
                    <td className={cellClass}>{formatRoDate(m.movement_date)}</td>
                    <td className={cellClass}>
                      <StatusBadge tone={ownEntry(movementTones, m.movement_type) ?? "grey"}>{m.movement_type_label}</StatusBadge>
                    </td>
                    <td className={cellClass}>
                      {m.product_code} — {m.product_name}
                    </td>
                    <td className={cellClass}>{m.warehouse_code}</td>
                    <td className={`${cellClass} font-medium ${q.negative ? "text-red-600" : "text-green-700"}`}>{q.text}</td>
                    <td className={cellClass}>{roQuantity(m.unit_price)}</td>
                    <td className={cellClass}>{m.reference}</td>
                  </tr>
                );
              })
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
    </div>
  );
}

function Alerts({ companyId }: { companyId: unknown }) {
  const alerts = useQuery({ queryKey: ["stoc-alerte", companyId], queryFn: () => stockMovementsApi.alerts(), staleTime: 30_000 });
  const rows = alerts.data ?? [];
  return alerts.isError ? (
    <ReadFailure error={alerts.error} fallback="Eroare la încărcarea alertelor." onRetry={() => alerts.refetch()} />
  ) : (
    <ListTable headers={["Cod", "Produs", "Stoc total", "Prag minim", "UM"]}>
      {failedRead(alerts) ? null : alerts.isLoading ? (
        <EmptyRow span={5}>Se încarcă…</EmptyRow>
      ) : rows.length === 0 ? (
        <EmptyRow span={5}>Niciun produs sub pragul minim. 👍</EmptyRow>
      ) : (
        rows.map((a) => (
          <tr key={a.product_id}>
            <td className={`${cellClass} font-mono text-xs`}>{a.product_code}</td>
            <td className={cellClass}>{a.product_name}</td>
            <td className={cellClass}>{roQuantity(a.total_stock)}</td>
            <td className={cellClass}>{roQuantity(a.stock_min)}</td>
            <td className={cellClass}>{a.unit}</td>
          </tr>
        ))
      )}
    </ListTable>
  );
}

function Valuation({ companyId }: { companyId: unknown }) {
  const value = useQuery({ queryKey: ["stoc-valoare", companyId], queryFn: () => stockMovementsApi.valuation(), staleTime: 30_000 });
  const rows = value.data?.warehouses ?? [];
  if (value.isError)
    return (
      <ReadFailure error={value.error} fallback="Eroare la încărcarea valorii stocului." onRetry={() => value.refetch()} />
    );
  return (
    <div className="overflow-x-auto rounded-xl border border-slate-200 bg-white">
      <table className="w-full text-left text-sm">
        <thead className="bg-slate-50 text-xs uppercase text-slate-500">
          <tr>
            <th className="px-3 py-2 font-medium">Gestiune</th>
            <th className="px-3 py-2 text-right font-medium">Valoare (CMP)</th>
          </tr>
        </thead>
        <tbody className="divide-y divide-slate-100">
          {failedRead(value) ? null : value.isLoading ? (
            <EmptyRow span={2}>Se încarcă…</EmptyRow>
          ) : rows.length === 0 ? (
            <EmptyRow span={2}>Stoc fără valoare înregistrată.</EmptyRow>
          ) : (
            rows.map((w) => (
              <tr key={w.warehouse_id}>
                <td className={cellClass}>
                  {w.warehouse_code} — {w.warehouse_name}
                </td>
                <td className={`${cellClass} text-right`}>{leiText(w.total_value)}</td>
              </tr>
            ))
          )}
        </tbody>
        {rows.length > 0 ? (
          <tfoot className="border-t border-slate-200 font-semibold">
            <tr>
              <td className={cellClass}>Total general</td>
              <td className={`${cellClass} text-right`}>{leiText(value.data?.grand_total ?? 0)}</td>
            </tr>
          </tfoot>
        ) : null}
      </table>
    </div>
  );
}

export function StockReportsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [tab, setTab] = useState<Tab>("card");
  return (
    <div className="space-y-4">
      <PageHeader title="Mișcări & rapoarte stoc" />
      <div role="tablist" className="flex gap-1 border-b border-slate-200">
        {TABS.map((t) => (
          <button
            key={t.key}
            type="button"
            role="tab"
            aria-selected={tab === t.key}
            className={`-mb-px border-b-2 px-3 py-2 text-sm ${tab === t.key ? "border-slate-900 font-medium text-slate-900" : "border-transparent text-slate-600"}`}
            onClick={() => setTab(t.key)}
          >
            {t.label}
          </button>
        ))}
      </div>
      {tab === "card" ? <StockCard companyId={companyId} /> : tab === "alerts" ? <Alerts companyId={companyId} /> : <Valuation companyId={companyId} />}
    </div>
  );
}
