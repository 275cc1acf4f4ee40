"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi } from "@/lib/api/accounting";
import { formatD300Number, isAboveZero } from "@/lib/accounting/format";
import { Box, EmptyRow, ServiceNote, YearMonthFields, cell, numCell } from "../common";
import { SummaryLine, WorksheetPage, green, red, useCompanyId } from "./shared";

export function D300WorksheetPage() {
  const companyId = useCompanyId();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const sheet = useQuery({
    queryKey: ["d300-breakdown", companyId, year, month],
    queryFn: () => accountingApi.d300Breakdown(year, month),
    enabled: companyId !== null,
  });
  const data = sheet.data;
  return (
    <WorksheetPage
      title="D300 — worksheet TVA"
      subtitle="Defalcarea TVA colectată pe cote, din facturile emise."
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
          <div className="space-y-2">
            <h2 className="text-base font-semibold text-slate-900">TVA colectată pe cote</h2>
            <ListTable headers={["Cotă", "Bază (lei)", "TVA (lei)"]}>
              {data.collected_by_rate.length === 0 ? (
                <EmptyRow colSpan={3} text="Nicio factură emisă în perioadă." />
              ) : (
                data.collected_by_rate.map((r) => (
                  <tr key={String(r.vat_rate)} data-testid="d300-rate">
                    <td className={cell}>{r.vat_rate}%</td>
                    <td className={numCell}>{formatD300Number(r.base)}</td>
                    <td className={numCell}>{formatD300Number(r.vat)}</td>
                  </tr>
                ))
              )}
            </ListTable>
          </div>
          <Box>
            <SummaryLine label="TVA colectată (total)">{formatD300Number(data.total_collected)} lei</SummaryLine>
            <SummaryLine label="TVA deductibilă (4426)">{formatD300Number(data.total_deductible)} lei</SummaryLine>
            <SummaryLine label="TVA de plată" className={isAboveZero(data.tva_de_plata) ? `${red} font-semibold` : ""}>
              {formatD300Number(data.tva_de_plata)} lei
            </SummaryLine>
            <SummaryLine label="TVA de recuperat" className={isAboveZero(data.tva_de_recuperat) ? `${green} font-semibold` : ""}>
              {formatD300Number(data.tva_de_recuperat)} lei
            </SummaryLine>
          </Box>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
