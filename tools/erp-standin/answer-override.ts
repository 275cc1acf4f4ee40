import type { Reply } from "./http";
import { defineSlice, type StandinState } from "./state";

/**
 * A test switch for a hostile or broken answer of the service: until the next reset, a call of
 * `method` on `path` (without its query) gets the given status, headers and text body in place
 * of what its route would answer.
 */
const overrideSlice = defineSlice("answer-override", () => new Map<string, Reply>());

const keyOf = (method: unknown, path: string) => `${text(method, "GET").toUpperCase()} ${path}`;

function text(value: unknown, fallback: string): string {
  return typeof value === "string" ? value : fallback;
}

export function setAnswerOverride(state: StandinState, spec: unknown): void {
  const s = (spec ?? {}) as { method?: unknown; path?: unknown; status?: unknown; headers?: unknown; body?: unknown; clear?: unknown };
  const path = text(s.path, "");
  if (!path.startsWith("/")) return;
  // The route answers again, and nothing else of the state changes (a reset would end every session).
  if (s.clear === true) {
    overrideSlice(state).delete(keyOf(s.method, path));
    return;
  }
  const headers: Record<string, string> = {};
  if (s.headers && typeof s.headers === "object") {
    for (const [name, value] of Object.entries(s.headers)) if (typeof value === "string") headers[name] = value;
  }
  const status = typeof s.status === "number" ? s.status : 200;
  overrideSlice(state).set(keyOf(s.method, path), { status, headers, body: Buffer.from(text(s.body, "")) });
}

export function answerOverride(state: StandinState, method: string, path: string): Reply | null {
  return overrideSlice(state).get(`${method.toUpperCase()} ${path}`) ?? null;
}
