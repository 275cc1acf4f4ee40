import { currentSessionKey, type SessionKey } from "@/lib/auth/store";
import { GET_CACHE_STORE, openOfflineDb } from "./db";
import { listOutboxFor, type OutboxEntry } from "./outbox";
import { declaredListChange, deleteLeaves, isListOf, isReadOf, recordKey, unlistsKept, writeTarget, type ListChange } from "./record-reads";
import { rememberShownRead } from "./shown-reads";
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

function idText(value: unknown): string | null {
  return typeof value === "number" || typeof value === "string" ? String(value) : null;
}

function sameId(item: unknown, id: string, key: string): boolean {
  return isPlainObject(item) && idText(item[key]) === id;
}

/**
 * How a write's body list changes the record's list: as its resource declares; else a list of
 * plain values, or of lines, is the new list, its lines matched by `id`. Lines naming something by
 * an id the record's lines do not hold (`item_id` where they have `id`) are not the record's new
 * list but say which of its lines change: laid nowhere rather than as the record's lines.
 */
export function listChangeOf(collection: string | null, field: string, sent: unknown[], held: unknown[]): ListChange {
  const declaredChange = declaredListChange(collection, field);
  if (declaredChange) return declaredChange;
  const lines = sent.filter(isPlainObject);
  if (lines.length === 0) return { replaces: true };
  const known = new Set(held.filter(isPlainObject).flatMap((line) => Object.keys(line)));
  const namesOther = (name: string) => !known.has(name) && /(^|_)id$|Id$/.test(name);
  if (known.size > 0 && lines.some((line) => Object.keys(line).some(namesOther))) return { ignored: true };
  return { replaces: true, match: "id" };
}

function laidList(held: unknown[], sent: unknown[], change: ListChange): unknown[] {
  if ("ignored" in change) return held;
  if ("lines" in change) {
    const key = change.key ?? "id";
    let out = held;
    for (const line of sent) {
      if (!isPlainObject(line)) continue;
      const id = idText(line[change.lines]);
      if (id === null) continue;
      const { [change.lines]: _named, ...fields } = line;
      out = out.map((old) => (sameId(old, id, key) ? laidOver(old, fields) : old));
    }
    return out;
  }
  const match = change.match;
  if (!match) return sent;
  const unused = [...held];
  return sent.map((line) => {
    const id = isPlainObject(line) ? idText(line[match]) : null;
    const at = id === null ? -1 : unused.findIndex((old) => sameId(old, id, match));
    if (at === -1) return line;
    const [old] = unused.splice(at, 1);
    return laidOver(old, line);
  });
}

/** A write's body over a record: its lists as the write changes them, its other fields laid over. */
function recordWith(record: Record<string, unknown>, body: Record<string, unknown>, collection: string | null): Record<string, unknown> {
  const out = laidOver(record, body) as Record<string, unknown>;
  for (const [field, sent] of Object.entries(body)) {
    if (!Array.isArray(sent)) continue;
    const held = Array.isArray(record[field]) ? (record[field] as unknown[]) : [];
    const change = listChangeOf(collection, field, sent, held);
    // Only a new list may add a field the record had not.
    if (!("replaces" in change) && !(field in record)) delete out[field];
    else out[field] = laidList(held, sent, change);
  }
  return out;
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

/** Whether a list asked with a filter on one of `fields` of another value leaves the row out. */
function filteredOut(readPath: string, fields: Record<string, unknown>): boolean {
  const at = readPath.indexOf("?");
  if (at === -1) return false;
  const query = new URLSearchParams(readPath.slice(at + 1));
  return Object.entries(fields).some(([field, value]) => query.has(field) && query.getAll(field).every((asked) => asked !== String(value)));
}

/** One queued write as a read of `readPath` shows it (oldest first, one after another). */
export function withQueuedWrite(data: unknown, entry: OutboxEntry, readPath: string): unknown {
  const target = writeTarget(entry.path);
  const own = isReadOf(target, readPath);
  const listed = target.collection !== null && target.id !== null && isListOf(target.collection, readPath);
  const key = target.collection === null ? "id" : recordKey(target.collection);
  const id = target.id as string;
  if (entry.method === "DELETE") {
    const leaves = target.part === null ? deleteLeaves(target.collection) : undefined;
    if (!leaves) return listed ? inList(data, (items) => items.filter((item) => !sameId(item, id, key))) : data;
    // The service keeps the row, changed: shown so, unless the list asks for what it no longer is.
    if (own && isPlainObject(data)) return laidOver(data, leaves);
    if (!listed) return data;
    if (filteredOut(readPath, leaves) || unlistsKept(target.collection, readPath)) return inList(data, (items) => items.filter((item) => !sameId(item, id, key)));
    return inList(data, (items) => items.map((item) => (sameId(item, id, key) ? laidOver(item, leaves) : item)));
  }
  if (!isPlainObject(entry.body)) return data;
  const body = entry.body;
  const recordWrite = RECORD_METHODS.has(entry.method) || target.part !== null;
  if (recordWrite || entry.showsOnRead === true) {
    if (own && isPlainObject(data)) return recordWith(data, body, target.collection);
  }
  if (recordWrite && listed) {
    return inList(data, (items) => items.map((item) => (sameId(item, id, key) && isPlainObject(item) ? recordWith(item, body, target.collection) : item)));
  }
  return data;
}

/**
 * A read with the writes still queued for its records laid over it, oldest first: a PATCH or PUT
 * (or a write on a declared part) over the record's own read, its views and its item in every
 * list of its resource, each list of its body as the write changes it (see `listChangeOf`); a
 * DELETE hiding that item, or leaving it as the service keeps it (`deleteLeaves`); a settings
 * object (`showsOnRead`) over the read of its path. A form or list reopened before delivery
 * shows what will be sent, so a second edit carries the first. Queued creates stay out of lists:
 * their rows would name an id the service never gave. What it answers is remembered as shown
 * (see `shown-reads`), so a write queued later can be laid over what the page holds.
 */
export async function withQueuedWrites(path: string, data: unknown, key: SessionKey): Promise<unknown> {
  if (data === null || typeof data !== "object") return data;
  let shown: unknown = data;
  try {
    const queued = await listOutboxFor(key);
    shown = queued.reduce<unknown>((held, entry) => withQueuedWrite(held, entry, path), data);
  } catch {
    shown = data;
  }
  rememberShownRead(key, path, shown);
  return shown;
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
