import { currentSessionKey } from "@/lib/auth/store";
import { OUTBOX_FAILED_STORE, OUTBOX_STORE, openOfflineDb } from "./db";
import { listenerSet } from "./listener-set";
import type { FailedOutboxEntry, OutboxEntry } from "./outbox-entry";

export type { FailedOutboxEntry, OutboxEntry, OutboxMethod } from "./outbox-entry";
export { newOutboxId, provisionalAnswer } from "./outbox-entry";

const changes = listenerSet();
const notify = () => changes.tell();

export const onOutboxChange = changes.on;

type QueuedListener = (entry: OutboxEntry) => void;
const queuedListeners = new Set<QueuedListener>();

/** Hears each write this page queues, once stored, so that what the page holds can show it at once. */
export function onOutboxQueued(listener: QueuedListener): () => void {
  queuedListeners.add(listener);
  return () => {
    queuedListeners.delete(listener);
  };
}

export type NewOutboxEntry = Omit<OutboxEntry, "seq" | "userId" | "companyId"> &
  Partial<Pick<OutboxEntry, "userId" | "companyId">>;

/** The ids of the writes this page queued, in order. */
const enqueuedIds: string[] = [];

/** How many writes this page has queued so far: a write that raised it was kept for later. */
export function outboxEnqueueCount(): number {
  return enqueuedIds.length;
}

/** The ids of the writes queued since the count was `before`. */
export function outboxEnqueuedSince(before: number): string[] {
  return enqueuedIds.slice(before);
}

const deliveryWaiters = new Map<string, (() => void)[]>();

/** Resolves once the replay delivered the queued write `id` to the service. */
export function whenOutboxDelivered(id: string): Promise<void> {
  return new Promise((resolve) => deliveryWaiters.set(id, [...(deliveryWaiters.get(id) ?? []), resolve]));
}

/** Told by the replay for each write the service took. */
export function markOutboxDelivered(id: string): void {
  const waiters = deliveryWaiters.get(id);
  deliveryWaiters.delete(id);
  for (const resolve of waiters ?? []) resolve();
}

/** Adds a write to the outbox; the session key fills user and company unless given. */
export async function enqueueOutbox(entry: NewOutboxEntry): Promise<OutboxEntry> {
  const key = currentSessionKey();
  const userId = entry.userId ?? key?.userId;
  const companyId = entry.companyId ?? key?.companyId;
  if (userId === undefined || companyId === undefined) {
    throw new Error("No signed-in user and company to queue the write for.");
  }
  const stored: OutboxEntry = { ...entry, userId, companyId };
  delete stored.seq;
  const db = await openOfflineDb();
  const seq = await db.add(OUTBOX_STORE, stored);
  enqueuedIds.push(stored.id);
  const queued = { ...stored, seq: Number(seq) };
  for (const listener of [...queuedListeners]) {
    try {
      listener(queued);
    } catch {
      // The write is kept whatever a listener does.
    }
  }
  notify();
  return queued;
}

/** Gives the queued writes `ids` the screen's name for them; a write already sent is left alone. */
export async function nameOutboxEntries(ids: readonly string[], what: string): Promise<void> {
  if (ids.length === 0) return;
  const wanted = new Set(ids);
  const db = await openOfflineDb();
  const tx = db.transaction(OUTBOX_STORE, "readwrite");
  let cursor = await tx.store.openCursor();
  while (cursor) {
    if (wanted.has(cursor.value.id)) await cursor.update({ ...cursor.value, what });
    cursor = await cursor.continue();
  }
  await tx.done;
}

export async function listOutboxFor(key: { userId: string; companyId: string }): Promise<OutboxEntry[]> {
  const db = await openOfflineDb();
  const all = await db.getAll(OUTBOX_STORE);
  return all.filter((entry) => entry.userId === key.userId && entry.companyId === key.companyId);
}

export async function removeOutboxEntry(seq: number): Promise<void> {
  const db = await openOfflineDb();
  await db.delete(OUTBOX_STORE, seq);
  notify();
}

export async function moveOutboxToFailed(entry: OutboxEntry, reason: string): Promise<void> {
  const db = await openOfflineDb();
  const { seq, ...rest } = entry;
  const failed: FailedOutboxEntry = { ...rest, failedReason: reason, failedAt: Date.now() };
  const tx = db.transaction([OUTBOX_FAILED_STORE, OUTBOX_STORE], "readwrite");
  await tx.objectStore(OUTBOX_FAILED_STORE).add(failed);
  if (seq !== undefined) await tx.objectStore(OUTBOX_STORE).delete(seq);
  await tx.done;
  notify();
}

/** Entries of every user together (the badge shows them all). */
export async function countOutbox(): Promise<number> {
  const db = await openOfflineDb();
  return db.count(OUTBOX_STORE);
}

export async function countFailedOutbox(): Promise<number> {
  const db = await openOfflineDb();
  return db.count(OUTBOX_FAILED_STORE);
}

/** Lets the clearing operations tell the badge the outbox changed. */
export function notifyOutboxChanged(): void {
  notify();
}
