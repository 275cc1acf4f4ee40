"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi } from "@/lib/api/accounting";
import { cashAccountsApi } from "@/lib/api/cash-accounts";
import { localIsoDate, localMonthStart } from "@/lib/sales/due-dates";
import { Box, DateRangeFields, EmptyRow, Field, ServiceNote, cell, inputClass, numCell } from "../common";
import { SummaryLine, WorksheetPage, useCompanyId } from "./shared";
import { useReadForm } from "@/lib/ui/use-read-form";

export function CashBookPage() {
  const companyId = useCompanyId();
  const [from, setFrom] = useState(() => localMonthStart());
  const [to, setTo] = useState(() => localIsoDate());
  const accounts = useQuery({
    queryKey: ["cash-accounts"],
    queryFn: () => cashAccountsApi.list(),
    enabled: companyId !== null,
    staleTime: 60_000,
  });
  const items = accounts.data?.items ?? [];
  // Once the accounts arrive, the first one is chosen.
  const [accountId, setAccountId] = useReadForm(items[0]?.id, (first) => (first === undefined ? "" : String(first)));
  const book = useQuery({
    queryKey: ["cash-book", companyId, accountId, from, to],
    queryFn: () => accountingApi.cashBook(accountId, from, to),
    enabled: companyId !== null && accountId !== "",
  });
  const data = book.data;
  return (
    <WorksheetPage
      title="Registru de casă"
      subtitle="Mișcări de numerar cu sold curent."
      companyId={companyId}
      reads={accountId !== "" ? [accounts, book] : [accounts]}
      controls={
        <>
          <Field label="Cont">
            <select value={accountId} onChange={(e) => setAccountId(e.target.value)} className={`${inputClass} min-w-48`}>
              {items.map((a) => (
                <option key={a.id} value={String(a.id)}>
                  {a.name}
                </option>
              ))}
            </select>
          </Field>
          <DateRangeFields from={from} to={to} onFrom={setFrom} onTo={setTo} />
        </>
      }
    >
      {data ? (
        <>
          <Box>
            <SummaryLine label="Sold inițial: ">{data.opening_balance}</SummaryLine>
            <SummaryLine label="Intrări: ">{data.total_in}</SummaryLine>
            <SummaryLine label="Ieșiri: ">{data.total_out}</SummaryLine>
            <SummaryLine label="Sold final: " className="font-semibold">
              {data.closing_balance}
            </SummaryLine>
          </Box>
          <ListTable headers={["Data", "Tip", "Descriere", "Intrare", "Ieșire", "Sold"]}>
            {data.rows.length === 0 ? (
              <EmptyRow colSpan={6} text="Nicio mișcare în perioadă." />
            ) : (
              data.rows.map((r, i) => (
                <tr key={i} data-testid="cashbook-row">
                  <td className={cell}>{r.date}</td>
                  <td className={cell}>{r.type}</td>
                  <td className={cell}>{r.description}</td>
                  <td className={numCell}>{r.in}</td>
                  <td className={numCell}>{r.out}</td>
                  <td className={numCell}>{r.balance}</td>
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
