"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi, type AgingBucket, type AgingKind } from "@/lib/api/accounting";
import { localIsoDate } from "@/lib/sales/due-dates";
import { EmptyRow, Field, ServiceNote, cell, inputClass, numCell } from "../common";
import { WorksheetPage, useCompanyId } from "./shared";

/** The age buckets in their fixed order, with their headers. */
export const AGING_BUCKETS: ReadonlyArray<readonly [AgingBucket, string]> = [
  ["current", "Curent"],
  ["d1_30", "1-30"],
  ["d31_60", "31-60"],
  ["d61_90", "61-90"],
  ["d90_plus", "90+"],
];

export const agingTitle = (kind: AgingKind) => (kind === "receivables" ? "Scadențar clienți" : "Scadențar furnizori");

export function AgingPage() {
  const companyId = useCompanyId();
  const [kind, setKind] = useState<AgingKind>("receivables");
  const [date, setDate] = useState(() => localIsoDate());
  const sheet = useQuery({
    queryKey: ["aging", companyId, kind, date],
    queryFn: () => accountingApi.aging(date, kind),
    enabled: companyId !== null && date !== "",
  });
  const data = sheet.data;
  const headers = ["Partener", "CUI", ...AGING_BUCKETS.map(([, h]) => h), "Total"];
  return (
    <WorksheetPage
      title={agingTitle(kind)}
      subtitle="Solduri pe vechime față de scadență."
      companyId={companyId}
      reads={date !== "" ? [sheet] : []}
      controls={
        <>
          <Field label="Tip">
            <select value={kind} onChange={(e) => setKind(e.target.value as AgingKind)} className={inputClass}>
              <option value="receivables">Creanțe (clienți)</option>
              <option value="payables">Datorii (furnizori)</option>
            </select>
          </Field>
          <Field label="Data">
            <input type="date" value={date} onChange={(e) => setDate(e.target.value)} className={inputClass} />
          </Field>
        </>
      }
    >
      {data ? (
        <>
          <p className="text-sm font-medium text-slate-800">Total: {data.grand_total} RON</p>
          <ListTable headers={headers}>
            {data.rows.length === 0 ? (
              <EmptyRow colSpan={headers.length} text="Niciun sold restant." />
            ) : (
              <>
                {data.rows.map((r, i) => (
                  <tr key={`${r.partner}-${i}`} data-testid="aging-row">
                    <td className={cell}>{r.partner}</td>
                    <td className={cell}>{r.partner_cui}</td>
                    {AGING_BUCKETS.map(([key]) => (
                      <td key={key} className={numCell}>
                        {r[key]}
                      </td>
                    ))}
                    <td className={`${numCell} font-medium`}>{r.total}</td>
                  </tr>
                ))}
                <tr className="bg-slate-50 font-semibold">
                  <td className={cell} colSpan={2}>
                    Total
                  </td>
                  {AGING_BUCKETS.map(([key]) => (
                    <td key={key} className={numCell}>
                      {data.totals?.[key]}
                    </td>
                  ))}
                  <td className={numCell}>{data.grand_total}</td>
                </tr>
              </>
            )}
          </ListTable>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
