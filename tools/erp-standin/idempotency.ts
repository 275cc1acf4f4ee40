import type { Reply } from "./http";
import { defineSlice, type StandinState } from "./state";

/**
 * Writes sent with an Idempotency-Key: the first successful answer is kept and a
 * repeat of the key (a replay cut off after the service accepted it) gets that
 * answer again instead of writing twice. Keys belong to the caller; failed
 * answers are not kept, so a corrected retry is not stuck with them.
 */
type Kept = { method: string; path: string; reply: Reply };

const keptAnswers = defineSlice("idempotency", () => new Map<string, Kept>());

const WRITES = new Set(["POST", "PUT", "PATCH", "DELETE"]);
const MAX_KEY = 255;

export function idempotencyKey(method: string, header: string | string[] | undefined): string | null {
  if (!WRITES.has(method.toUpperCase())) return null;
  const value = (Array.isArray(header) ? header[0] : header)?.trim();
  return value && value.length <= MAX_KEY ? value : null;
}

function slot(caller: string | null, key: string): string {
  return `${caller ?? "-"}\u0000${key}`;
}

/** The kept answer of this caller's key; the same key on another write is refused. */
export function keptAnswer(state: StandinState, caller: string | null, key: string, method: string, path: string): Reply | "mismatch" | null {
  const kept = keptAnswers(state).get(slot(caller, key));
  if (!kept) return null;
  return kept.method === method.toUpperCase() && kept.path === path ? kept.reply : "mismatch";
}

export function keepAnswer(state: StandinState, caller: string | null, key: string, method: string, path: string, reply: Reply): void {
  if (reply.status >= 400) return;
  keptAnswers(state).set(slot(caller, key), { method: method.toUpperCase(), path, reply });
}
