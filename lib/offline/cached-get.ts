import { currentSessionKey, type SessionKey } from "@/lib/auth/store";
import { GET_CACHE_STORE, openOfflineDb } from "./db";
import { listOutboxFor } from "./outbox";
import { isOfflineModeActive } from "./prefs";

/** The saved copy of a GET answer. `userId` ties the copy to the user who read it. */
export interface CachedGet {
  data: unknown;
  at: number;
  userId?: string;
}

export function cachedGetKey(companyId: string, path: string): string {
  return `${companyId}::${path}`;
}

/**
 * Saves a JSON answer under the company of `key` (the session of the moment the
 * request started). Only while offline mode is active; storage errors are ignored.
 */
export async function writeCachedGet(
  path: string,
  data: unknown,
  key: SessionKey | null = currentSessionKey(),
): Promise<void> {
  if (!key || !isOfflineModeActive()) return;
  try {
    const db = await openOfflineDb();
    const entry: CachedGet = { data, at: Date.now(), userId: key.userId };
    await db.put(GET_CACHE_STORE, entry, cachedGetKey(key.companyId, path));
  } catch {
    // A full or unavailable store only means no offline copy.
  }
}

function usable(entry: CachedGet | undefined, key: SessionKey): entry is CachedGet {
  return Boolean(entry && "data" in entry && entry.userId === key.userId);
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** `over` laid on `under`: objects field by field, anything else replaced. */
function laidOver(under: unknown, over: unknown): unknown {
  if (!isPlainObject(under) || !isPlainObject(over)) return over;
  const out: Record<string, unknown> = { ...under };
  for (const [field, value] of Object.entries(over)) {
    if (field === "__proto__") continue;
    out[field] = laidOver(under[field], value);
  }
  return out;
}

/**
 * The saved copy with the settings writes still queued for its path laid over it, oldest first:
 * a form reopened offline shows what it will send, so a second edit keeps the first.
 */
export async function withQueuedSettings(path: string, data: unknown, key: SessionKey): Promise<unknown> {
  if (!isPlainObject(data)) return data;
  try {
    const queued = (await listOutboxFor(key)).filter(
      (entry) => entry.showsOnRead === true && entry.method !== "DELETE" && entry.path === path && isPlainObject(entry.body),
    );
    return queued.reduce<unknown>((shown, entry) => laidOver(shown, entry.body), data);
  } catch {
    return data;
  }
}

/**
 * Finds the saved copy for a path: the exact path first, then a copy of the same
 * path with another query (one holding "limit=2000" preferred, else the first in
 * key order). Copies of another user or company are never answered. Settings
 * writes still queued for the path show over the copy.
 */
export async function readCachedGet(
  path: string,
  key: SessionKey | null = currentSessionKey(),
): Promise<{ data: unknown } | null> {
  if (!key) return null;
  const copy = await readSavedCopy(path, key);
  return copy ? { data: await withQueuedSettings(path, copy.data, key) } : null;
}

async function readSavedCopy(path: string, key: SessionKey): Promise<{ data: unknown } | null> {
  try {
    const db = await openOfflineDb();
    const prefix = `${key.companyId}::`;
    const exact = await db.get(GET_CACHE_STORE, prefix + path);
    if (usable(exact, key)) return { data: exact.data };

    const queryAt = path.indexOf("?");
    const base = prefix + (queryAt === -1 ? path : path.slice(0, queryAt));
    let firstKey: string | null = null;
    const tx = db.transaction(GET_CACHE_STORE, "readonly");
    let cursor = await tx.store.openCursor(IDBKeyRange.lowerBound(base));
    while (cursor) {
      const storedKey = String(cursor.key);
      if (!storedKey.startsWith(base)) break;
      const rest = storedKey.slice(base.length);
      if ((rest === "" || rest.startsWith("?")) && usable(cursor.value, key)) {
        if (rest.includes("limit=2000")) {
          const found = cursor.value.data;
          await tx.done.catch(() => undefined);
          return { data: found };
        }
        if (firstKey === null) firstKey = storedKey;
      }
      cursor = await cursor.continue();
    }
    await tx.done.catch(() => undefined);
    if (firstKey === null) return null;
    const remembered = await db.get(GET_CACHE_STORE, firstKey);
    return usable(remembered, key) ? { data: remembered.data } : null;
  } catch {
    return null;
  }
}
