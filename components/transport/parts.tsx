import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import type { BadgeTone } from "@/lib/efactura/status";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { errorText } from "@/lib/api/error-text";
import { useAuthStore } from "@/lib/auth/store";
import { tripStatusLabels, tripStatusTone } from "@/lib/transport/trips";
import type { TripStatus } from "@/lib/api/trips";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";

export function TripStatusBadge({ status, label }: { status: string; label?: string }) {
  return <StatusBadge tone={tripStatusTone(status) as BadgeTone}>{label ?? tripStatusLabels[status as TripStatus] ?? status}</StatusBadge>;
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

/** Asks first; then removes the row, says so and refreshes the lists that show it. A refusal is told in the service's words. */
export async function removeAfterConfirm(
  queryClient: Parameters<typeof invalidateKeys>[0],
  { question, danger, remove, done, keys }: { question: string; danger?: boolean; remove: () => Promise<unknown>; done: string; keys: string[] },
) {
  if (!(await confirmDialog(question, danger ? { danger: true } : {}))) return;
  try {
    await remove();
    toast.success(done);
    await invalidateKeys(queryClient, keys);
  } catch (error) {
    toast.error(errorText(error, "Eroare."));
  }
}
