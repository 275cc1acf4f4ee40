import { replaceEqualDeep, type QueryClient } from "@tanstack/react-query";
import { withQueuedWrite } from "@/lib/offline/cached-get";
import type { OutboxEntry } from "@/lib/offline/outbox";
import type { SessionKey } from "@/lib/auth/store";
import { rememberShownRead, shownReadOf, shownReadsOf } from "@/lib/offline/shown-reads";

const same = (a: unknown, b: unknown) => replaceEqualDeep(a, b) === a;

/**
 * The read a cached value came from: known by being that read's answer (or its `items`); else,
 * after the cache merged a newer answer into an older one, the one read whose last answer it
 * equals. Two reads answered alike leave it unknown.
 */
function readOf(held: unknown, key: SessionKey, reads: Array<{ path: string; data: unknown }>): string | undefined {
  const known = shownReadOf(held, key);
  if (known) return known.path;
  const alike: string[] = [];
  for (const read of reads) {
    const items = (read.data as { items?: unknown } | null)?.items;
    if (same(held, read.data) || (!Array.isArray(read.data) && Array.isArray(items) && same(held, items))) alike.push(read.path);
  }
  return alike.length === 1 ? alike[0] : undefined;
}

/**
 * Lays a write just queued over what this cache holds of the reads it changes, at once: a list
 * or a record read a moment ago (still fresh, so not asked again) shows it as the device's copy
 * now does. A value held in another shape is left to be asked again, which `refreshAfterWrite`
 * does. Answers how many cached values changed.
 */
export function showQueuedWrite(client: QueryClient, entry: OutboxEntry): number {
  const key: SessionKey = { userId: entry.userId, companyId: entry.companyId };
  const reads = shownReadsOf(key);
  for (const read of reads) rememberShownRead(key, read.path, withQueuedWrite(read.data, entry, read.path));
  let changed = 0;
  for (const query of client.getQueryCache().getAll()) {
    const held = query.state.data;
    const path = held === undefined ? undefined : readOf(held, key, reads);
    if (path === undefined) continue;
    const next = withQueuedWrite(held, entry, path);
    if (same(held, next)) continue;
    rememberShownRead(key, path, next);
    // Its age stays: a queued write laid over it is no fresh answer of the service.
    client.setQueryData(query.queryKey, next, { updatedAt: query.state.dataUpdatedAt });
    changed += 1;
  }
  return changed;
}
