import type { SessionKey } from "@/lib/auth/store";

/**
 * The last answer the page was given for each read of the device's session, as shown (the
 * queued writes laid over): a write queued later is laid over what the page holds of these.
 * Bounded: the oldest reads are forgotten first, and a forgotten one is only asked again.
 */
export const SHOWN_READS_KEPT = 300;

const shown = new Map<string, { key: SessionKey; path: string; data: unknown }>();

const shownKey = (key: SessionKey, path: string) => `${key.userId}::${key.companyId}::${path}`;

export function rememberShownRead(key: SessionKey, path: string, data: unknown): void {
  const at = shownKey(key, path);
  shown.delete(at);
  shown.set(at, { key, path, data });
  while (shown.size > SHOWN_READS_KEPT) shown.delete(shown.keys().next().value as string);
}

/** The reads shown to the session's page, oldest first. */
export function shownReadsOf(key: SessionKey): Array<{ path: string; data: unknown }> {
  return [...shown.values()].filter((read) => read.key.userId === key.userId && read.key.companyId === key.companyId);
}

/** Test hook: forgets every read. */
export function forgetShownReads(): void {
  shown.clear();
}
