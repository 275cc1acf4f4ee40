import { apiClient } from "@/lib/api/client";
import { isListResponse, type ListResponse } from "@/lib/api/types";

export const BACKUP_PAGE_SIZE = 500;

/**
 * Reads a whole list endpoint page by page (500 a time). An answer that is not a
 * list envelope is answered as it is. A `count` that never matches stops after
 * ceil(count / 500) + 1 requests.
 */
export async function fetchAllPages(
  endpoint: string,
  onItems?: (itemsSoFar: number) => void,
): Promise<ListResponse<unknown> | unknown> {
  const cut = endpoint.indexOf("?");
  const path = cut === -1 ? endpoint : endpoint.slice(0, cut);
  const page = (offset: number) => apiClient.get(`${path}?limit=${BACKUP_PAGE_SIZE}&offset=${offset}`);

  const first = await page(0);
  if (!isListResponse(first)) return first;
  const items = [...first.items];
  const count = first.count;
  onItems?.(items.length);
  const maxRequests = Math.ceil(count / BACKUP_PAGE_SIZE) + 1;
  let requests = 1;
  let offset = 0;
  while (items.length < count && requests < maxRequests) {
    offset += BACKUP_PAGE_SIZE;
    requests += 1;
    const next = await page(offset);
    if (!isListResponse(next) || next.items.length === 0) break;
    items.push(...next.items);
    onItems?.(items.length);
  }
  return { items, count };
}
