import type { SessionKey } from "@/lib/auth/store";

/**
 * The answers the page was given for the reads of its session, as shown (the queued writes laid
 * over), so that a write queued later can be laid over what the page holds of them: each answer
 * (and an envelope's `items`) is known by itself for the read it answered, and the last answer of
 * each read is kept. Bounded: the oldest reads are forgotten first, and a forgotten one is only
 * asked again.
 */
export const SHOWN_READS_KEPT = 300;

/** Which read an answer the page holds came from; `items` when it is an envelope's items. */
export interface ShownRead {
  path: string;
  items: boolean;
  key: SessionKey;
}

const last = new Map<string, { key: SessionKey; path: string; data: unknown }>();
let byAnswer = new WeakMap<object, ShownRead>();

const lastKey = (key: SessionKey, path: string) => `${key.userId}::${key.companyId}::${path}`;

export function rememberShownRead(key: SessionKey, path: string, data: unknown): void {
  if (data === null || typeof data !== "object") return;
  byAnswer.set(data, { path, items: false, key });
  const items = (data as { items?: unknown }).items;
  if (!Array.isArray(data) && Array.isArray(items)) byAnswer.set(items, { path, items: true, key });
  const at = lastKey(key, path);
  last.delete(at);
  last.set(at, { key, path, data });
  while (last.size > SHOWN_READS_KEPT) last.delete(last.keys().next().value as string);
}

/** The session's read an answer held by the page came from, when it is that very answer. */
export function shownReadOf(data: unknown, key: SessionKey): ShownRead | undefined {
  const read = data !== null && typeof data === "object" ? byAnswer.get(data) : undefined;
  return read && read.key.userId === key.userId && read.key.companyId === key.companyId ? read : undefined;
}

/** The last answer of each read shown to the session's page, oldest first. */
export function shownReadsOf(key: SessionKey): Array<{ path: string; data: unknown }> {
  return [...last.values()].filter((read) => read.key.userId === key.userId && read.key.companyId === key.companyId);
}

/** Test hook: forgets every read. */
export function forgetShownReads(): void {
  last.clear();
  byAnswer = new WeakMap();
}
