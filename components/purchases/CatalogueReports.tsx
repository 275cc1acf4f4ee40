"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { ListTable } from "@/components/ui/list-table";
import { productsApi } from "@/lib/api/products";
import { useAuthStore } from "@/lib/auth/store";
import { localToday } from "@/lib/invoices/display-dates";
import { cellClass, EmptyRow, Field, inputClass, PageHeader, LoadError } from "./page-parts";

const NO_COMPANY = "Selectați o firmă.";

/** The first day of the current month, local calendar. */
export function monthStart(now: Date = new Date()): string {
  return localToday(new Date(now.getFullYear(), now.getMonth(), 1));
}

export function SgrReportPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [from, setFrom] = useState(() => monthStart());
  const [to, setTo] = useState(() => localToday());
  const report = useQuery({
    queryKey: ["sgr-report", companyId, from, to],
    queryFn: () => productsApi.sgrReport(from, to),
    enabled: companyId !== null,
  });
  const data = report.data;
  return (
    <div className="space-y-4">
      <PageHeader title="Garanție SGR ambalaje" subtitle="Garanții (0,50 lei/ambalaj) pe ambalajele SGR vândute." />
      {companyId === null ? (
        <p className="text-sm text-slate-600">{NO_COMPANY}</p>
      ) : (
        <>
          <div className="flex flex-wrap gap-3">
            <Field label="De la">
              <input type="date" className={inputClass} value={from} onChange={(e) => setFrom(e.target.value)} />
            </Field>
            <Field label="Până la">
              <input type="date" className={inputClass} value={to} onChange={(e) => setTo(e.target.value)} />
            </Field>
          </div>
          {report.isError ? (
            <LoadError error={report.error} onRetry={() => report.refetch()} fallback="Eroare la încărcarea raportului." />
          ) : data ? (
            <>
              <div className="rounded-xl border border-slate-200 bg-white p-4">
                <p className="text-lg font-semibold">Total garanție: {data.total_guarantee} RON</p>
                <p className="text-sm text-slate-600">
                  ({data.total_quantity} ambalaje × {data.guarantee_per_unit} lei)
                </p>
              </div>
              <ListTable headers={["Produs", "Cantitate", "Garanție"]}>
                {data.rows.length === 0 ? (
                  <EmptyRow span={3}>Niciun ambalaj SGR vândut. Marcați produsele ca SGR (is_sgr) pentru a apărea aici.</EmptyRow>
                ) : (
                  data.rows.map((r) => (
                    <tr key={r.product_id}>
                      <td className={cellClass}>{r.name}</td>
                      <td className={cellClass}>{r.quantity}</td>
                      <td className={cellClass}>{r.guarantee_total} RON</td>
                    </tr>
                  ))
                )}
              </ListTable>
            </>
          ) : (
            <p className="text-sm text-slate-500">Se încarcă…</p>
          )}
        </>
      )}
    </div>
  );
}

export function ReplenishmentPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const report = useQuery({ queryKey: ["replenishment", companyId], queryFn: () => productsApi.replenishment(), enabled: companyId !== null });
  const data = report.data;
  return (
    <div className="space-y-4">
      <PageHeader title="Necesar de aprovizionare" subtitle="Produse sub stoc minim + cantitatea propusă spre comandă." />
      {companyId === null ? (
        <p className="text-sm text-slate-600">{NO_COMPANY}</p>
      ) : report.isError ? (
        <ReadFailure error={report.error} fallback="Eroare la încărcarea raportului." onRetry={() => report.refetch()} />
      ) : data ? (
        <>
          <p className="text-sm font-medium text-slate-800">
            {data.count} produse de comandat · cost estimat {data.total_estimated_cost} RON
          </p>
          <ListTable headers={["Cod", "Produs", "Stoc", "Min", "Max", "Propus", "Cost est."]}>
            {data.rows.length === 0 ? (
              <EmptyRow span={7}>Niciun produs sub stocul minim. Setați stoc_min pe produse pentru sugestii.</EmptyRow>
            ) : (
              data.rows.map((r) => (
                <tr key={r.product_id}>
                  <td className={`${cellClass} font-mono text-xs`}>{r.code}</td>
                  <td className={cellClass}>{r.name}</td>
                  <td className={cellClass}>{r.current_stock}</td>
                  <td className={cellClass}>{r.stock_min}</td>
                  <td className={cellClass}>{r.stock_max}</td>
                  <td className={cellClass}>
                    {r.suggested_qty} {r.unit}
                  </td>
                  <td className={cellClass}>{r.estimated_cost}</td>
                </tr>
              ))
            )}
          </ListTable>
        </>
      ) : (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      )}
    </div>
  );
}
