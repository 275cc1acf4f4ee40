import { defineSlice, type StandinState } from "./state";

/**
 * A test switch for an answer that is slow to come back: while a method and path is held, each of
 * its calls is carried out (a renewal rotates its token) and its answer waits; letting go sends
 * every waiting answer, and the path answers at once again. A reset forgets the
 * switch; answers still waiting then are never sent.
 */
interface HoldSlice {
  held: Set<string>;
  waiting: Map<string, Array<() => void>>;
}

const holdSlice = defineSlice("answer-hold", (): HoldSlice => ({ held: new Set(), waiting: new Map() }));

const keyOf = (method: unknown, path: unknown) => `${typeof method === "string" ? method.toUpperCase() : "GET"} ${String(path)}`;

export function setAnswerHold(state: StandinState, spec: unknown): void {
  const s = (spec ?? {}) as { method?: unknown; path?: unknown; hold?: unknown };
  if (typeof s.path !== "string" || !s.path.startsWith("/")) return;
  const slice = holdSlice(state);
  const key = keyOf(s.method, s.path);
  if (s.hold === true) {
    slice.held.add(key);
    return;
  }
  slice.held.delete(key);
  for (const send of slice.waiting.get(key)?.splice(0) ?? []) send();
}

/** How many answers of each held method and path wait. */
export function heldAnswers(state: StandinState): Record<string, number> {
  return Object.fromEntries([...holdSlice(state).waiting].map(([key, sends]) => [key, sends.length]));
}

/** Waits, while the call's method and path is held, until it is let go. */
export function waitWhileHeld(state: StandinState, method: string, path: string): Promise<void> {
  const slice = holdSlice(state);
  const key = keyOf(method, path);
  if (!slice.held.has(key)) return Promise.resolve();
  return new Promise<void>((resolve) => {
    const sends = slice.waiting.get(key) ?? [];
    sends.push(resolve);
    slice.waiting.set(key, sends);
  });
}
