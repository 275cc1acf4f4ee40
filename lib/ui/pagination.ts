export const PER_PAGE_OPTIONS = [10, 25, 50, 100] as const;
export const DEFAULT_PER_PAGE = 25;

export interface PageRange {
  pages: number;
  current: number;
  first: number;
  last: number;
}

export function pageRange(page: number, perPage: number, total: number): PageRange {
  const pages = Math.max(1, Math.ceil(total / perPage));
  const current = Math.max(1, Math.min(page, pages));
  const first = total === 0 ? 0 : (current - 1) * perPage + 1;
  const last = Math.min(current * perPage, total);
  return { pages, current, first, last };
}

export function rangeText(range: PageRange, total: number): string {
  return total === 0 ? "Niciun rezultat" : `Afișează ${range.first}–${range.last} din ${total}`;
}

/** Page buttons; "…" marks a gap. */
export function pageButtons(current: number, pages: number): (number | "…")[] {
  if (pages <= 7) return Array.from({ length: pages }, (_, i) => i + 1);
  const start = Math.max(2, current - 1);
  const end = Math.min(pages - 1, current + 1);
  const out: (number | "…")[] = [1];
  if (start > 2) out.push("…");
  for (let p = start; p <= end; p++) out.push(p);
  if (end < pages - 1) out.push("…");
  out.push(pages);
  return out;
}

function positiveInt(raw: string | null): number | undefined {
  if (raw === null || !/^\d+$/.test(raw.trim())) return undefined;
  const n = Number(raw.trim());
  return Number.isSafeInteger(n) && n > 0 ? n : undefined;
}

export function readPaging(
  params: URLSearchParams,
  defaultPerPage: number = DEFAULT_PER_PAGE,
  options: readonly number[] = PER_PAGE_OPTIONS,
): { page: number; perPage: number; offset: number } {
  const page = positiveInt(params.get("page")) ?? 1;
  const requested = positiveInt(params.get("per_page"));
  const perPage = requested !== undefined && options.includes(requested) ? requested : defaultPerPage;
  return { page, perPage, offset: (page - 1) * perPage };
}

/** The query string after a page change; other parameters stay. */
export function withPage(params: URLSearchParams, page: number): URLSearchParams {
  const next = new URLSearchParams(params);
  if (page <= 1) next.delete("page");
  else next.set("page", String(Math.floor(page)));
  return next;
}

export function withPerPage(params: URLSearchParams, perPage: number, defaultPerPage: number = DEFAULT_PER_PAGE): URLSearchParams {
  const next = new URLSearchParams(params);
  next.delete("page");
  if (perPage === defaultPerPage) next.delete("per_page");
  else next.set("per_page", String(perPage));
  return next;
}
