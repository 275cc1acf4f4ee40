import { errorText } from "@/lib/api/error-text";

export type BulkId = string | number;

export interface BulkResult<Id extends BulkId = BulkId> {
  ok: Id[];
  failed: { id: Id; error: string }[];
}

/** The service allows a handful of parallel writes per user; more would be throttled. */
export const BULK_CONCURRENCY = 5;

/**
 * Runs `operation` for every id, at most five at a time: workers take the ids in order.
 * One failure is recorded (with the service's detail) and the rest go on.
 */
export async function runBulk<Id extends BulkId>(
  ids: readonly Id[],
  operation: (id: Id) => Promise<unknown>,
): Promise<BulkResult<Id>> {
  const ok: Id[] = [];
  const failed: { id: Id; error: string }[] = [];
  let next = 0;
  const worker = async () => {
    while (next < ids.length) {
      const id = ids[next++];
      try {
        await operation(id);
        ok.push(id);
      } catch (error) {
        failed.push({ id, error: errorText(error, "Eroare") });
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(BULK_CONCURRENCY, ids.length) }, worker));
  return { ok, failed };
}

/** "10 facturi anulate." or "10 facturi anulate, 2 sărite (motivul primei)." */
export function bulkSummary(result: BulkResult, label: string): string {
  if (result.failed.length === 0) return `${result.ok.length} ${label}.`;
  return `${result.ok.length} ${label}, ${result.failed.length} sărite (${result.failed[0].error}).`;
}
