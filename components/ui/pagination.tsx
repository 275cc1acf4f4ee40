"use client";

import { ChevronLeft, ChevronRight } from "lucide-react";
import { PER_PAGE_OPTIONS, pageButtons, pageRange, rangeText } from "@/lib/ui/pagination";

export interface PaginationProps {
  page: number;
  perPage: number;
  /** The list's count; none while the list has no answer (loading, or its read failed): the bar is then not drawn, so it never says a list it has not seen is empty. */
  total: number | undefined;
  onPageChange: (page: number) => void;
  onPerPageChange: (perPage: number) => void;
  perPageOptions?: readonly number[];
  hideWhenSinglePage?: boolean;
}

export function Pagination({
  page,
  perPage,
  total,
  onPageChange,
  onPerPageChange,
  perPageOptions = PER_PAGE_OPTIONS,
  hideWhenSinglePage = true,
}: PaginationProps) {
  if (total === undefined) return null;
  const range = pageRange(page, perPage, total);
  const singlePage = hideWhenSinglePage && total > 0 && total <= perPage;
  const select = (
    <label className="flex items-center gap-2 text-sm text-slate-600">
      Pe pagină:
      <select
        value={perPage}
        onChange={(e) => onPerPageChange(Number(e.target.value))}
        className="rounded-md border border-slate-300 bg-white px-2 py-1 text-sm"
      >
        {perPageOptions.map((n) => (
          <option key={n} value={n}>
            {n}
          </option>
        ))}
      </select>
    </label>
  );
  const navButton = "inline-flex h-8 min-w-8 items-center justify-center rounded-md border border-slate-300 px-2 text-sm disabled:opacity-40";
  return (
    <nav aria-label="Paginare" className="flex flex-wrap items-center justify-between gap-3 py-3">
      <span className="text-sm text-slate-600">{rangeText(range, total)}</span>
      <div className="flex flex-wrap items-center gap-3">
        {select}
        {singlePage ? null : (
          <div className="flex items-center gap-1">
            <button
              type="button"
              aria-label="Pagina anterioară"
              title="Pagina anterioară"
              className={navButton}
              disabled={range.current <= 1}
              onClick={() => onPageChange(range.current - 1)}
            >
              <ChevronLeft className="h-4 w-4" />
            </button>
            {pageButtons(range.current, range.pages).map((p, i) =>
              p === "…" ? (
                <span key={`gap-${i}`} className="px-1 text-slate-400">
                  …
                </span>
              ) : (
                <button
                  key={p}
                  type="button"
                  aria-current={p === range.current ? "page" : undefined}
                  className={`${navButton} ${p === range.current ? "border-slate-900 bg-slate-900 text-white" : "bg-white hover:bg-slate-50"}`}
                  onClick={() => onPageChange(p)}
                >
                  {p}
                </button>
              ),
            )}
            <button
              type="button"
              aria-label="Pagina următoare"
              title="Pagina următoare"
              className={navButton}
              disabled={range.current >= range.pages}
              onClick={() => onPageChange(range.current + 1)}
            >
              <ChevronRight className="h-4 w-4" />
            </button>
          </div>
        )}
      </div>
    </nav>
  );
}
