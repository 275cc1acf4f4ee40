"use client";

import { useState } from "react";
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { LoadingSpinner } from "@/components/layout/spinner";
import { accountingApi, type JournalEntry } from "@/lib/api/accounting";
import { formatAmount2, isAboveZero } from "@/lib/accounting/format";
import { usePagination } from "@/lib/ui/use-pagination";
import { DateRangeFields, EmptyRow, cell, numCell, primaryButton } from "./common";
import { JournalEntryForm } from "./JournalEntryForm";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

/** "4111 D 1.210,00": the account, then each side that carries an amount. */
export function journalLineText(line: JournalEntry["lines"][number]): string {
  const parts = [line.account_code];
  if (isAboveZero(line.debit)) parts.push(`D ${formatAmount2(line.debit)}`);
  if (isAboveZero(line.credit)) parts.push(`C ${formatAmount2(line.credit)}`);
  return parts.join(" ");
}

export function JournalTab() {
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [from, to] });
  const journal = useQuery({
    queryKey: ["journal", page, perPage, from, to],
    queryFn: () => accountingApi.listJournal({ date_from: from, date_to: to, limit: perPage, offset }),
    staleTime: 30_000,
    placeholderData: keepPreviousData,
  });
  const rows = journal.data?.items ?? [];

  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-end justify-between gap-3">
        <div className="flex flex-wrap gap-3">
          <DateRangeFields from={from} to={to} onFrom={setFrom} onTo={setTo} />
        </div>
        {formOpen ? null : (
          <button type="button" className={primaryButton} onClick={() => setFormOpen(true)}>
            <Plus className="h-4 w-4" aria-hidden /> Articol nou
          </button>
        )}
      </div>
      {formOpen ? <JournalEntryForm onClose={() => setFormOpen(false)} /> : null}
      {failedRead(journal) ? (
        <ReadFailure error={journal.error} onRetry={() => journal.refetch()} />
      ) : journal.isLoading ? (
        <LoadingSpinner />
      ) : (
        <>
          <ListTable headers={["Nr.", "Data", "Descriere", "Linii", "Sumă", "Sursă"]}>
            {rows.length === 0 ? (
              <EmptyRow colSpan={6} text="Niciun articol contabil în interval." />
            ) : (
              rows.map((entry) => (
                <tr key={entry.id} data-testid="journal-row" className="align-top">
                  <td className={`${cell} whitespace-nowrap font-medium`}>{entry.entry_number}</td>
                  <td className={`${cell} whitespace-nowrap`}>{entry.entry_date}</td>
                  <td className={cell}>
                    <div>{entry.description}</div>
                    {entry.reference ? <div className="text-xs text-slate-500">Ref: {entry.reference}</div> : null}
                  </td>
                  <td className={`${cell} font-mono text-xs`}>
                    {entry.lines.map((line) => (
                      <div key={line.id} className="whitespace-nowrap">
                        {journalLineText(line)}
                      </div>
                    ))}
                  </td>
                  <td className={`${numCell} whitespace-nowrap`}>{formatAmount2(entry.total_amount)}</td>
                  <td className={`${cell} text-slate-600`}>{entry.source}</td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={journal.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
    </div>
  );
}
