import { outboxEnqueueCount, outboxEnqueuedSince, whenOutboxDelivered } from "./outbox";

/** The provisional answer of a write kept in the outbox (a queued DELETE answers nothing). */
export function isQueuedAnswer(answer: unknown): boolean {
  return typeof answer === "object" && answer !== null && (answer as { __offlineQueued?: unknown }).__offlineQueued === true;
}

/**
 * Runs one write and tells whether the service took it or the outbox kept it
 * for later, so that the screen does not report as done what has not been sent;
 * `delivered` resolves once the service took it (at once when it was not queued).
 */
export async function runWrite<T>(call: () => Promise<T>): Promise<{ answer: T; queued: boolean; delivered: Promise<void> }> {
  const before = outboxEnqueueCount();
  const answer = await call();
  const queued = isQueuedAnswer(answer) || (answer === undefined && outboxEnqueueCount() > before);
  if (!queued) return { answer, queued, delivered: Promise.resolve() };
  const tempId = (answer as { __tempId?: unknown } | undefined)?.__tempId;
  const ids = outboxEnqueuedSince(before);
  if (ids.length === 0 && typeof tempId === "string") ids.push(tempId);
  // A queued write of unknown id is never said to be delivered.
  const delivered = ids.length ? Promise.all(ids.map(whenOutboxDelivered)).then(() => undefined) : new Promise<void>(() => {});
  return { answer, queued, delivered };
}

/**
 * What a queued write says when the service refused it at replay: what the screen called it
 * (else "modificarea"), the page it was made on and the service's reason.
 */
export function refusedText(entry: { what?: string; page?: string }, detail: string): string {
  const what = entry.what || "modificarea";
  // The exported pages' addresses end in "/": the page is named as its link reads.
  const page = entry.page && entry.page !== "/" ? entry.page.replace(/\/+$/, "") : entry.page;
  const where = page ? ` (${page})` : "";
  return `Serviciul a refuzat ${what}${where}: ${detail}`;
}

/** What a queued write says: it leaves when the network is back. */
export function queuedText(what: string): string {
  return `Fără conexiune: ${what} se trimite când revine rețeaua.`;
}
