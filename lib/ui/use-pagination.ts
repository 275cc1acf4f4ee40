"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { DEFAULT_PER_PAGE, PER_PAGE_OPTIONS, readPaging, withPage, withPerPage } from "./pagination";

export interface UsePaginationOptions {
  defaultPerPage?: number;
  /** When this changes (a filter changed), the list returns to page 1. */
  resetKey?: unknown;
}

/** List paging kept in the URL query (`page`, `per_page`). */
export function usePagination({ defaultPerPage = DEFAULT_PER_PAGE, resetKey }: UsePaginationOptions = {}) {
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const query = searchParams.toString();
  const paging = useMemo(() => readPaging(new URLSearchParams(query), defaultPerPage), [query, defaultPerPage]);

  // A changed key answers page 1 in the very render that carries the new filter, before
  // the address is rewritten: the list then asks once, for offset 0, and never for the
  // old page under the new filter. The address still shows the old page until then.
  const serializedKey = JSON.stringify(resetKey ?? null);
  const [seenKey, setSeenKey] = useState(serializedKey);
  const [staleQuery, setStaleQuery] = useState<string | null>(null);
  const keyChanged = seenKey !== serializedKey;
  if (keyChanged) {
    setSeenKey(serializedKey);
    setStaleQuery(paging.page !== 1 ? query : null);
  } else if (staleQuery !== null && staleQuery !== query) {
    // The address moved on: from now on it alone tells the page.
    setStaleQuery(null);
  }
  const stale = paging.page !== 1 && (keyChanged || staleQuery === query);
  const page = stale ? 1 : paging.page;
  const perPage = paging.perPage;
  const offset = stale ? 0 : paging.offset;

  const replace = useCallback(
    (next: URLSearchParams) => {
      const text = next.toString();
      router.replace(text ? `${pathname}?${text}` : pathname, { scroll: false });
    },
    [router, pathname],
  );

  const setPage = useCallback(
    (p: number) => replace(withPage(new URLSearchParams(window.location.search), p)),
    [replace],
  );
  const setPerPage = useCallback(
    (n: number) => replace(withPerPage(new URLSearchParams(window.location.search), n, defaultPerPage)),
    [replace, defaultPerPage],
  );

  const firstKey = useRef(true);
  useEffect(() => {
    if (firstKey.current) {
      firstKey.current = false;
      return;
    }
    if (readPaging(new URLSearchParams(window.location.search), defaultPerPage).page !== 1) setPage(1);
    // Only a change of the key resets the page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [serializedKey]);

  return { page, perPage, offset, setPage, setPerPage, perPageOptions: [...PER_PAGE_OPTIONS] };
}
