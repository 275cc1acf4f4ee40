"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi } from "@/lib/api/accounting";
import { localMonthEnd } from "@/lib/sales/due-dates";
import { Box, EmptyRow, Field, ServiceNote, cell, inputClass, numCell } from "../common";
import { SummaryLine, WorksheetPage, green, red, useCompanyId } from "./shared";

export function FxRevaluationPage() {
  const companyId = useCompanyId();
  const [date, setDate] = useState(() => localMonthEnd());
  const sheet = useQuery({
    queryKey: ["fx-revaluation", companyId, date],
    queryFn: () => accountingApi.fxRevaluation(date),
    enabled: companyId !== null && date !== "",
  });
  const data = sheet.data;
  return (
    <WorksheetPage
      title="Diferențe de curs"
      subtitle="Reevaluarea creanțelor în valută la cursul BNR (765 venit / 665 cheltuială)."
      companyId={companyId}
      reads={date !== "" ? [sheet] : []}
      controls={
        <Field label="Data">
          <input type="date" value={date} onChange={(e) => setDate(e.target.value)} className={inputClass} />
        </Field>
      }
    >
      {data ? (
        <>
          <Box>
            <SummaryLine label="Câștig (765):">{data.total_gain_765} RON</SummaryLine>
            <SummaryLine label="Pierdere (665):">{data.total_loss_665} RON</SummaryLine>
            <SummaryLine label="Net:" className="font-semibold">
              {data.net_ron} RON
            </SummaryLine>
          </Box>
          <ListTable headers={["Factură", "Valută", "Sold", "Curs fact.", `Curs ${date}`, "Diferență RON"]}>
            {data.lines.length === 0 ? (
              <EmptyRow colSpan={6} text="Nicio creanță în valută neîncasată." />
            ) : (
              data.lines.map((l) => (
                <tr key={String(l.invoice_id)} data-testid="fx-row">
                  <td className={cell}>{l.number}</td>
                  <td className={cell}>{l.currency}</td>
                  <td className={numCell}>{l.remaining_ccy}</td>
                  <td className={numCell}>{l.rate_invoice}</td>
                  <td className={numCell}>{l.rate_as_of}</td>
                  <td className={`${numCell} ${l.kind === "gain" ? green : l.kind === "loss" ? red : ""}`}>{l.difference_ron}</td>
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
