export type OutboxMethod = "POST" | "PUT" | "PATCH" | "DELETE";

/** A write made while offline, waiting to be replayed in arrival order. */
export interface OutboxEntry {
  /** Assigned by the store; key order is arrival order. */
  seq?: number;
  id: string;
  method: OutboxMethod;
  /** The API path as called, query included. */
  path: string;
  body?: unknown;
  tempId: string;
  createdAt: number;
  userId: string;
  companyId: string;
  /** A settings object written by POST that a read of the same path shows while it waits (see `withQueuedWrites`). */
  showsOnRead?: boolean;
  /** What the screen called the write ("bonul"), so that a refusal at replay can name it. */
  what?: string;
  /** The page it was made on. */
  page?: string;
}

export interface FailedOutboxEntry extends OutboxEntry {
  failedReason: string;
  failedAt: number;
}

/** A random UUID, or "t-" + milliseconds + "-" + a random integer when the platform has none. */
export function newOutboxId(): string {
  const cryptoApi = typeof globalThis.crypto !== "undefined" ? globalThis.crypto : undefined;
  if (cryptoApi && typeof cryptoApi.randomUUID === "function") return cryptoApi.randomUUID();
  return `t-${Date.now()}-${Math.floor(Math.random() * 1e9)}`;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== "object") return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/** The answer a queued write gives at once: nothing for DELETE, else the body marked as queued. */
export function provisionalAnswer(entry: Pick<OutboxEntry, "id" | "method" | "body">): unknown {
  if (entry.method === "DELETE") return undefined;
  const copy: Record<string, unknown> = isPlainObject(entry.body) ? { ...entry.body } : {};
  const bodyId = isPlainObject(entry.body) ? entry.body.id : undefined;
  copy.id = bodyId !== undefined && bodyId !== null ? bodyId : `temp_${entry.id}`;
  copy.__offlineQueued = true;
  copy.__tempId = entry.id;
  return copy;
}
