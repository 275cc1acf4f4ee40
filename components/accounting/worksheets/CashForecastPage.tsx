"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi } from "@/lib/api/accounting";
import { isBelowZero } from "@/lib/accounting/format";
import { Box, Field, ServiceNote, cell, inputClass, numCell } from "../common";
import { SummaryLine, WorksheetPage, red, useCompanyId } from "./shared";

const WEEK_OPTIONS = [4, 8, 12, 26] as const;

export function CashForecastPage() {
  const companyId = useCompanyId();
  const [weeks, setWeeks] = useState(8);
  const sheet = useQuery({
    queryKey: ["cash-forecast", companyId, weeks],
    queryFn: () => accountingApi.cashForecast(weeks),
    enabled: companyId !== null,
  });
  const data = sheet.data;
  return (
    <WorksheetPage
      title="Previziune trezorerie"
      subtitle="Sold proiectat din încasări/plăți așteptate pe scadență."
      companyId={companyId}
      reads={[sheet]}
      controls={
        <Field label="Orizont">
          <select value={weeks} onChange={(e) => setWeeks(Number(e.target.value))} className={inputClass}>
            {WEEK_OPTIONS.map((n) => (
              <option key={n} value={n}>
                {n} săptămâni
              </option>
            ))}
          </select>
        </Field>
      }
    >
      {data ? (
        <>
          <Box>
            <SummaryLine label="Sold curent:">{data.opening_balance} RON</SummaryLine>
            <SummaryLine label="Sold proiectat final:">{data.closing_projected} RON</SummaryLine>
            <SummaryLine label="Minim proiectat:" className={isBelowZero(data.min_projected) ? `${red} font-semibold` : ""}>
              {data.min_projected} RON
            </SummaryLine>
          </Box>
          <ListTable headers={["Săptămâna", "Încasări", "Plăți", "Net", "Sold proiectat"]}>
            {data.rows.map((r) => (
              <tr key={r.week_start} data-testid="forecast-row">
                <td className={cell}>{r.week_start}</td>
                <td className={numCell}>{r.inflow}</td>
                <td className={numCell}>{r.outflow}</td>
                <td className={numCell}>{r.net}</td>
                <td className={`${numCell} ${isBelowZero(r.projected_balance) ? red : ""}`}>{r.projected_balance}</td>
              </tr>
            ))}
          </ListTable>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
