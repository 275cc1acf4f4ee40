import { apiRequest } from "@/lib/api/request";
import { ApiError } from "@/lib/api/api-error";
import { currentSessionKey } from "@/lib/auth/store";
import { listOutboxFor, markOutboxDelivered, moveOutboxToFailed, removeOutboxEntry, type OutboxEntry } from "./outbox";
import { listenerSet } from "./listener-set";
import { browserReportsOffline, isOfflineModeActive } from "./prefs";

export interface ReplayOutcome {
  synced: number;
  failed: number;
}

let running = false;

/** A queued write the service refused when it was replayed; it was moved among the failed writes. */
export interface ReplayRefusal {
  entry: OutboxEntry;
  status: number;
  detail: string;
}

const refusals = listenerSet<ReplayRefusal>();

/** Tells each write the replay moved aside, so the user hears of it; answers the unsubscribe. */
export const onReplayRefused = refusals.on;

function sameKey(a: { userId: string; companyId: string } | null, b: { userId: string; companyId: string }): boolean {
  return Boolean(a && a.userId === b.userId && a.companyId === b.companyId);
}
let afterSuccess: (() => void) | null = null;

/** What to run after a replay that synced something (the latest mounted query cache's invalidation). */
export function setReplayAfterSuccess(action: (() => void) | null): void {
  afterSuccess = action;
}

/**
 * Sends the current user's and company's queued writes, one after another in
 * arrival order. 401/403 and 5xx or network failures stop (the entry stays);
 * any other 4xx moves the entry aside and goes on.
 */
export async function replayOutbox(): Promise<ReplayOutcome> {
  if (running || !isOfflineModeActive() || browserReportsOffline()) return { synced: 0, failed: 0 };
  const key = currentSessionKey();
  if (!key) return { synced: 0, failed: 0 };
  running = true;
  let synced = 0;
  let failed = 0;
  try {
    const entries = await listOutboxFor(key);
    for (const entry of entries) {
      // The access token belongs to the selected company: after a switch, the
      // rest waits for the next replay of the company that queued it.
      if (!sameKey(currentSessionKey(), key)) break;
      try {
        // The key was made when the write was queued and is the same on every attempt:
        // a service that already took it answers as the first time instead of writing twice.
        await apiRequest(entry.path, { method: entry.method, body: entry.body, headers: { "Idempotency-Key": entry.id }, __replay: true });
      } catch (error) {
        if (error instanceof ApiError && error.status >= 400 && error.status <= 499) {
          if (error.status === 401 || error.status === 403) break;
          await moveOutboxToFailed(entry, `${error.status}: ${error.detail}`);
          failed += 1;
          refusals.tell({ entry, status: error.status, detail: error.detail });
          continue;
        }
        break;
      }
      if (entry.seq !== undefined) await removeOutboxEntry(entry.seq);
      markOutboxDelivered(entry.id);
      synced += 1;
    }
  } finally {
    running = false;
  }
  if (synced > 0) afterSuccess?.();
  return { synced, failed };
}
