import { outboxEnqueueCount } from "./outbox";

/** The provisional answer of a write kept in the outbox (a queued DELETE answers nothing). */
export function isQueuedAnswer(answer: unknown): boolean {
  return typeof answer === "object" && answer !== null && (answer as { __offlineQueued?: unknown }).__offlineQueued === true;
}

/**
 * Runs one write and tells whether the service took it or the outbox kept it
 * for later, so that the screen does not report as done what has not been sent.
 */
export async function runWrite<T>(call: () => Promise<T>): Promise<{ answer: T; queued: boolean }> {
  const before = outboxEnqueueCount();
  const answer = await call();
  return { answer, queued: isQueuedAnswer(answer) || (answer === undefined && outboxEnqueueCount() > before) };
}

/** What a queued write says: it leaves when the network is back. */
export function queuedText(what: string): string {
  return `Fără conexiune: ${what} se trimite când revine rețeaua.`;
}
