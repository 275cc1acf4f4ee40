"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { accountingApi } from "@/lib/api/accounting";
import { localMonthEnd } from "@/lib/sales/due-dates";
import { Box, Field, ServiceNote, inputClass } from "../common";
import { SummaryLine, WorksheetPage, green, red, useCompanyId } from "./shared";

export function FinancialStatementsPage() {
  const companyId = useCompanyId();
  const [date, setDate] = useState(() => localMonthEnd());
  const sheet = useQuery({
    queryKey: ["financial-statements", companyId, date],
    queryFn: () => accountingApi.financialStatements(date),
    enabled: companyId !== null && date !== "",
  });
  const data = sheet.data;
  const activ = data?.bilant.activ;
  const pasiv = data?.bilant.pasiv;
  const pl = data?.profit_pierdere;
  return (
    <WorksheetPage
      title="Situații financiare"
      subtitle="Bilanț + cont de profit și pierdere (management)."
      companyId={companyId}
      reads={date !== "" ? [sheet] : []}
      controls={
        <Field label="Data">
          <input type="date" value={date} onChange={(e) => setDate(e.target.value)} className={inputClass} />
        </Field>
      }
    >
      {data && activ && pasiv && pl ? (
        <>
          <div className="grid gap-4 md:grid-cols-2">
            <Box title="Bilanț — Activ">
              <SummaryLine label="Imobilizări">{activ.imobilizari} lei</SummaryLine>
              <SummaryLine label="Stocuri">{activ.stocuri} lei</SummaryLine>
              <SummaryLine label="Creanțe">{activ.creante} lei</SummaryLine>
              <SummaryLine label="Disponibilități">{activ.disponibilitati} lei</SummaryLine>
              <SummaryLine label="Total Activ" className="font-semibold">
                {activ.total} lei
              </SummaryLine>
            </Box>
            <Box title="Bilanț — Pasiv">
              <SummaryLine label="Capitaluri proprii">{pasiv.capitaluri_proprii} lei</SummaryLine>
              <SummaryLine label="Rezultatul exercițiului">{pasiv.rezultat_exercitiu} lei</SummaryLine>
              <SummaryLine label="Datorii">{pasiv.datorii} lei</SummaryLine>
              <SummaryLine label="Total Pasiv" className="font-semibold">
                {pasiv.total} lei
              </SummaryLine>
              {data.bilant.balanced ? null : (
                <p role="alert" className="mt-2 text-sm font-medium text-red-700">
                  Activ ≠ Pasiv — verificați înregistrările.
                </p>
              )}
            </Box>
          </div>
          <Box title="Cont de profit și pierdere">
            <SummaryLine label="Venituri">{pl.venituri} lei</SummaryLine>
            <SummaryLine label="Cheltuieli">{pl.cheltuieli} lei</SummaryLine>
            <SummaryLine label="Rezultat brut" className="font-semibold">
              {pl.rezultat_brut} lei
            </SummaryLine>
            <SummaryLine label="Impozit estimat (16%)">{pl.impozit_estimat} lei</SummaryLine>
            <SummaryLine label="Rezultat net" className={`font-semibold ${pl.is_profit ? green : red}`}>
              {pl.rezultat_net} lei
            </SummaryLine>
          </Box>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
