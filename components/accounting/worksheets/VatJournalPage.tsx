"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi, type VatJournal, type VatJournalKind } from "@/lib/api/accounting";
import { EmptyRow, Field, ServiceNote, YearMonthFields, cell, inputClass, numCell } from "../common";
import { WorksheetPage, useCompanyId } from "./shared";

export const vatJournalTitle = (kind: VatJournalKind) => (kind === "sales" ? "Jurnal de vânzări" : "Jurnal de cumpărări");

/** "21% (bază 100.00, TVA 21.00) · 11% (…)"; null when there is no rate. */
export function byRateText(byRate: VatJournal["by_rate"] | null | undefined): string | null {
  if (!byRate || byRate.length === 0) return null;
  return "Pe cote: " + byRate.map((r) => `${r.vat_rate}% (bază ${r.base}, TVA ${r.vat})`).join(" · ");
}

export function VatJournalPage() {
  const companyId = useCompanyId();
  const [kind, setKind] = useState<VatJournalKind>("sales");
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const journal = useQuery({
    queryKey: ["vat-journal", companyId, year, month, kind],
    queryFn: () => accountingApi.vatJournal(year, month, kind),
    enabled: companyId !== null,
  });
  const data = journal.data;
  const rates = byRateText(data?.by_rate);
  return (
    <WorksheetPage
      title={vatJournalTitle(kind)}
      subtitle="Registru TVA detaliat per document."
      companyId={companyId}
      reads={[journal]}
      controls={
        <>
          <Field label="Jurnal">
            <select value={kind} onChange={(e) => setKind(e.target.value as VatJournalKind)} className={inputClass}>
              <option value="sales">Vânzări</option>
              <option value="purchases">Cumpărări</option>
            </select>
          </Field>
          <YearMonthFields year={year} month={month} onYear={setYear} onMonth={setMonth} />
        </>
      }
    >
      {data ? (
        <>
          <ListTable headers={["Data", "Document", "Partener", "CUI", "Bază", "TVA", "Total"]}>
            {data.rows.length === 0 ? (
              <EmptyRow colSpan={7} text="Niciun document în perioadă." />
            ) : (
              <>
                {data.rows.map((r, i) => (
                  <tr key={`${r.number}-${i}`} data-testid="vat-row">
                    <td className={cell}>{r.date}</td>
                    <td className={cell}>{r.number}</td>
                    <td className={cell}>{r.partner}</td>
                    <td className={cell}>{r.partner_cui}</td>
                    <td className={numCell}>{r.base}</td>
                    <td className={numCell}>{r.vat}</td>
                    <td className={numCell}>{r.total}</td>
                  </tr>
                ))}
                <tr className="bg-slate-50 font-semibold">
                  <td className={cell} colSpan={4}>
                    Total
                  </td>
                  <td className={numCell}>{data.total_base}</td>
                  <td className={numCell}>{data.total_vat}</td>
                  <td className={numCell}>{data.total}</td>
                </tr>
              </>
            )}
          </ListTable>
          {rates ? <p className="text-sm text-slate-700">{rates}</p> : null}
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
