"use client";

import { useCallback, useEffect, useMemo, useRef } from "react";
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
  const { page, perPage, offset } = useMemo(
    () => readPaging(new URLSearchParams(query), defaultPerPage),
    [query, defaultPerPage],
  );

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
  const serializedKey = JSON.stringify(resetKey ?? null);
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
