/** What a screen needs of one read to decide what to draw. */
export interface ReadOutcome {
  data: unknown;
  isError: boolean;
  error: unknown;
}

export type ReadState = { kind: "ready" } | { kind: "loading" } | { kind: "failed"; error: unknown };

/**
 * Ready once every read has an answer; failed when one of them has none and its last attempt failed;
 * loading otherwise. A read that answered once stays ready through a failed refresh: what it shows
 * is still what the service sent. A disabled read never answers, so it does not belong here.
 */
export function readState(reads: readonly ReadOutcome[]): ReadState {
  const missing = reads.filter((read) => read.data === undefined);
  if (missing.length === 0) return { kind: "ready" };
  const failed = missing.find((read) => read.isError);
  return failed ? { kind: "failed", error: failed.error } : { kind: "loading" };
}
