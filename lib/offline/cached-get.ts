import { currentSessionKey, type SessionKey } from "@/lib/auth/store";
import { GET_CACHE_STORE, openOfflineDb } from "./db";
import { listOutboxFor, type OutboxEntry } from "./outbox";
import { isListOf, pathOnly, recordKey, writeTarget } from "./record-reads";
import { isOfflineModeActive } from "./prefs";
import { inReadType } from "./read-shape";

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

/** `over` laid on `under`: objects field by field, anything else replaced; a field left undefined is not sent, so it changes nothing. */
function laidOver(under: unknown, over: unknown): unknown {
  if (!isPlainObject(under) || !isPlainObject(over)) return inReadType(under, over);
  const out: Record<string, unknown> = { ...under };
  for (const [field, value] of Object.entries(over)) {
    if (field === "__proto__" || value === undefined) continue;
    out[field] = laidOver(under[field], value);
  }
  return out;
}

const RECORD_METHODS = new Set(["PATCH", "PUT"]);

function sameId(item: unknown, id: string, key: string): boolean {
  if (!isPlainObject(item)) return false;
  const own = item[key];
  return (typeof own === "number" || typeof own === "string") && String(own) === id;
}

/** The items of a list read (a plain list or an {items, count} envelope), changed by `change`. */
function inList(data: unknown, change: (items: unknown[]) => unknown[]): unknown {
  if (Array.isArray(data)) return change(data);
  if (isPlainObject(data) && Array.isArray(data.items) && typeof data.count === "number") {
    const items = change(data.items);
    // A hidden item leaves the count too, so "N items" matches the rows.
    return { ...data, items, count: Math.max(0, data.count - (data.items.length - items.length)) };
  }
  return data;
}

/** One queued write as a read of `path` shows it. */
function shownWith(data: unknown, entry: OutboxEntry, readPath: string): unknown {
  const target = writeTarget(entry.path);
  const own = pathOnly(readPath).replace(/\/+$/, "") === target.record;
  const listed = target.collection !== null && target.id !== null && isListOf(target.collection, readPath);
  const key = target.collection === null ? "id" : recordKey(target.collection);
  if (entry.method === "DELETE") {
    return listed ? inList(data, (items) => items.filter((item) => !sameId(item, target.id as string, key))) : data;
  }
  if (!isPlainObject(entry.body)) return data;
  const body = entry.body;
  if (RECORD_METHODS.has(entry.method) || entry.showsOnRead === true) {
    if (own && isPlainObject(data)) return laidOver(data, body);
  }
  if (RECORD_METHODS.has(entry.method) && listed) {
    return inList(data, (items) => items.map((item) => (sameId(item, target.id as string, key) ? laidOver(item, body) : item)));
  }
  return data;
}

/**
 * A read with the writes still queued for its records laid over it, oldest first: a PATCH or PUT
 * over the record's own read and over its item in every list of its resource, a DELETE hiding
 * that item, a settings object (`showsOnRead`) over the read of its path. A form or list reopened
 * before delivery shows what will be sent, so a second edit carries the first. Queued creates stay
 * out of lists: their rows would name an id the service never gave.
 */
export async function withQueuedWrites(path: string, data: unknown, key: SessionKey): Promise<unknown> {
  if (data === null || typeof data !== "object") return data;
  try {
    const queued = await listOutboxFor(key);
    return queued.reduce<unknown>((shown, entry) => shownWith(shown, entry, path), data);
  } catch {
    return data;
  }
}

/**
 * Finds the saved copy for a path: the exact path first, then a copy of the same
 * path with another query (one holding "limit=2000" preferred, else the first in
 * key order). Copies of another user or company are never answered. Writes
 * still queued for the records it holds show over the copy.
 */
export async function readCachedGet(
  path: string,
  key: SessionKey | null = currentSessionKey(),
): Promise<{ data: unknown } | null> {
  if (!key) return null;
  const copy = await readSavedCopy(path, key);
  return copy ? { data: await withQueuedWrites(path, copy.data, key) } : null;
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
