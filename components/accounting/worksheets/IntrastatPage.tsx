"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { declarationsApi } from "@/lib/api/declarations";
import { EmptyRow, ServiceNote, YearMonthFields, cell, numCell } from "../common";
import { WorksheetPage, useCompanyId } from "./shared";

export function IntrastatPage() {
  const companyId = useCompanyId();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const sheet = useQuery({
    queryKey: ["intrastat", companyId, year, month],
    queryFn: () => declarationsApi.intrastat(year, month),
    enabled: companyId !== null,
  });
  const data = sheet.data;
  return (
    <WorksheetPage
      title="Intrastat — expedieri"
      subtitle="Livrări intra-UE pe cod NC și țară (worksheet)."
      companyId={companyId}
      reads={[sheet]}
      controls={
        <>
          <YearMonthFields year={year} month={month} onYear={setYear} onMonth={setMonth} />
        </>
      }
    >
      {data ? (
        <>
          <p className="text-sm font-medium text-slate-800">Total expedieri: {data.total_value_ron} RON</p>
          <ListTable headers={["Cod NC", "Țară", "Valoare RON", "Masă netă (kg)"]}>
            {data.rows.length === 0 ? (
              <EmptyRow colSpan={4} text="Nicio livrare intra-UE în perioada selectată." />
            ) : (
              data.rows.map((r, i) => (
                <tr key={`${r.nc_code}-${r.country}-${i}`} data-testid="intrastat-row">
                  <td className={`${cell} font-mono`}>{r.nc_code}</td>
                  <td className={cell}>{r.country}</td>
                  <td className={numCell}>{r.value_ron}</td>
                  <td className={numCell}>{r.net_mass_kg}</td>
                </tr>
              ))
            )}
          </ListTable>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
