"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { declarationsApi } from "@/lib/api/declarations";
import { taxRatePercent } from "@/lib/accounting/format";
import { Box, Field, ServiceNote, YearInput } from "../common";
import { SummaryLine, WorksheetPage, green, red, useCompanyId } from "./shared";

export function ProfitTaxPage() {
  const companyId = useCompanyId();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const sheet = useQuery({
    queryKey: ["profit-tax", companyId, year],
    queryFn: () => declarationsApi.profitTaxWorksheet(year),
    enabled: companyId !== null,
  });
  const data = sheet.data;
  return (
    <WorksheetPage
      title="Impozit pe profit"
      subtitle="Worksheet D100/D101 din rezultatul contabil (cl. 7 − cl. 6)."
      companyId={companyId}
      reads={[sheet]}
      controls={
        <Field label="An">
          <YearInput value={year} onChange={setYear} />
        </Field>
      }
    >
      {data ? (
        <>
          <Box>
            <SummaryLine label="Venituri (clasa 7)">{data.total_revenue} RON</SummaryLine>
            <SummaryLine label="Cheltuieli (clasa 6)">{data.total_expense} RON</SummaryLine>
            <SummaryLine label="Rezultat contabil" className={`font-semibold ${data.is_profit ? green : red}`}>
              {data.gross_result} RON
            </SummaryLine>
            <SummaryLine label="Cotă impozit">{taxRatePercent(data.rate)}</SummaryLine>
            <SummaryLine label="Impozit estimat" className="font-semibold">
              {data.profit_tax_estimate} RON
            </SummaryLine>
          </Box>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
