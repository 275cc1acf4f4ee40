import { useDeferredValue, useState, type ReactNode } from "react";
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import type { BadgeTone } from "@/lib/efactura/status";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { EmptyRow } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { writeAfterConfirm } from "@/components/ui/use-save-action";
import { useAuthStore } from "@/lib/auth/store";
import { tripStatusLabels, tripStatusTone } from "@/lib/transport/trips";
import type { TripStatus } from "@/lib/api/trips";
import { usePagination } from "@/lib/ui/use-pagination";
import { gateReads, type GatedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

export function TripStatusBadge({ status, label }: { status: string; label?: string }) {
  return <StatusBadge tone={tripStatusTone(status) as BadgeTone}>{label ?? ownEntry(tripStatusLabels, status) ?? status}</StatusBadge>;
}

/** Invalidates every key that starts with one of the given resources. */
export function invalidateKeys(queryClient: { invalidateQueries: (f: { queryKey: unknown[] }) => Promise<unknown> }, keys: string[]) {
  return Promise.all(keys.map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
}

/**
 * A register's searched, paged list: the typed text is searched once React is idle,
 * a new search starts again from page 1 and the last page stays on screen while the next loads.
 */
export function useSearchedList<T>(
  resource: string,
  fetchPage: (filters: { q: string; limit: number; offset: number }) => Promise<T>,
  { staleTime }: { staleTime?: number } = {},
) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const paging = usePagination({ resetKey: search });
  const { page, perPage, offset } = paging;
  const list = useQuery({
    queryKey: [resource, companyId, page, perPage, search],
    queryFn: () => fetchPage({ q: search, limit: perPage, offset }),
    staleTime,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  return { ...paging, typed, setTyped, search, list };
}

/** Asks first; then removes the row, says so and refreshes the lists that show it. */
export function removeAfterConfirm(
  queryClient: Parameters<typeof invalidateKeys>[0],
  { question, danger, remove, done, keys }: { question: string; danger?: boolean; remove: () => Promise<unknown>; done: string; keys: string[] },
) {
  return writeAfterConfirm(question, { danger, write: remove, done, failure: "Eroare.", refresh: () => invalidateKeys(queryClient, keys) });
}

/**
 * A register's rows: a table on a wide window, cards on a narrow one, each saying so when the list is empty.
 * A failed read says so instead: an empty list is only told when the service sent one.
 */
export function TableOrCards<T>({
  headers,
  wideHeaders,
  rows,
  read,
  empty,
  row,
  card,
}: {
  headers: string[];
  /** Columns a narrower box drops (their cells take `wideColumn`, their fields a `DroppedFields`). */
  wideHeaders?: string[];
  rows: T[];
  read: GatedRead & { isFetching: boolean };
  empty: string;
  row: (item: T) => ReactNode;
  card: (item: T) => ReactNode;
}) {
  const failure = gateReads([read], { loading: null });
  if (failure) return <>{failure}</>;
  const none = rows.length === 0 && !read.isFetching;
  return (
    <>
      <div className="hidden md:block">
        <ListTable headers={headers} wideHeaders={wideHeaders}>{none ? <EmptyRow span={headers.length}>{empty}</EmptyRow> : rows.map(row)}</ListTable>
      </div>
      <div className="space-y-2 md:hidden">
        {none ? <p className="py-6 text-center text-sm text-slate-500">{empty}</p> : null}
        {rows.map(card)}
      </div>
    </>
  );
}
