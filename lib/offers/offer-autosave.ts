import type { OfferContentUpdate, OfferItem } from "@/lib/api/offers";
import { runWrite } from "@/lib/offline/queued-write";
import { createUnsentRetry } from "@/lib/ui/unsent-retry";
import { numberOrZero } from "./offer-totals";

/** "queued": the outbox holds the save; it is not "saved" until the service took it. */
export type SaveState = "idle" | "dirty" | "saving" | "saved" | "queued" | "error";

export const AUTOSAVE_DELAY_MS = 30_000;

/** The positions worth storing: named ones, names and group labels trimmed, empty numbers 0. */
export function positionsToSend(items: readonly OfferItem[]): OfferItem[] {
  return items
    .filter((item) => (item.name ?? "").trim() !== "")
    .map((item) => ({
      ...item,
      name: item.name.trim(),
      group_label: (item.group_label ?? "").trim(),
      quantity: numberOrZero(item.quantity),
      unit_price: numberOrZero(item.unit_price),
      vat_rate: numberOrZero(item.vat_rate),
    }));
}

export interface OfferWrites {
  updateContent: (body: OfferContentUpdate) => Promise<unknown>;
  replaceItems: (items: OfferItem[]) => Promise<unknown>;
}

/** What is on screen when a save starts. */
export interface OfferSnapshot {
  body: OfferContentUpdate;
  items: OfferItem[];
  /** Bumped by every change of the positions. */
  itemsVersion: number;
}

export interface OfferAutosave {
  /** A field, a position or the content changed. */
  change: () => void;
  /** "Salvează": at once. */
  saveNow: () => Promise<void>;
  /** Positions changed since the last save that stored them. */
  itemsPending: (itemsVersion: number) => boolean;
  /** The page is left: the pending timer is dropped. */
  dispose: () => void;
}

export interface AutosaveOptions {
  writes: OfferWrites;
  snapshot: () => OfferSnapshot;
  /** `error` comes with the first failure of a run of them only. */
  onState: (state: SaveState, error?: unknown) => void;
  onSaved?: () => void;
  delayMs?: number;
}

/**
 * The editor's saving: one timer restarted by every change; the content first, then the
 * positions only when they changed since they were last stored and one has a name
 * (an empty list would wipe the stored ones). A change made during a save keeps the
 * editor dirty after that save answers. A failed save keeps the change unsent: it is tried
 * again at the next tick and as soon as the service answers.
 */
export function createOfferAutosave({ writes, snapshot, onState, onSaved, delayMs = AUTOSAVE_DELAY_MS }: AutosaveOptions): OfferAutosave {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let changes = 0;
  let savedItemsVersion = 0;
  let running: Promise<void> | null = null;
  let again = false;
  let disposed = false;
  let runs = 0;
  // Only the first failure of a run of them is told; the retries after it fail quietly.
  let failing = false;
  const retry = createUnsentRetry(() => void run(), delayMs);

  const stopTimer = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    retry.settle();
  };

  const run = async (): Promise<void> => {
    if (running) {
      again = true;
      return running;
    }
    stopTimer();
    const startedAt = changes;
    const snap = snapshot();
    onState("saving");
    let failure: unknown = null;
    let failed = false;
    let queued = false;
    const delivered: Promise<void>[] = [];
    const mine = ++runs;
    running = (async () => {
      try {
        const content = await runWrite(() => writes.updateContent(snap.body));
        queued = content.queued;
        delivered.push(content.delivered);
        if (snap.itemsVersion !== savedItemsVersion) {
          const items = positionsToSend(snap.items);
          if (items.length > 0) {
            const positions = await runWrite(() => writes.replaceItems(items));
            delivered.push(positions.delivered);
            if (positions.queued) queued = true;
            // Queued positions leave after the content, in order: not sent a second time.
            savedItemsVersion = snap.itemsVersion;
          }
        }
      } catch (error) {
        failed = true;
        failure = error;
      }
    })();
    await running;
    running = null;
    if (disposed) return;
    if (failed) {
      retry.failed(failure);
      if (changes === startedAt) onState("error", failing ? undefined : failure);
      failing = true;
    } else failing = false;
    if (changes !== startedAt) onState("dirty");
    else if (!failed) onState(queued ? "queued" : "saved");
    // Nothing changed at the service yet while the save waits in the outbox; once the outbox
    // delivered it, it is saved as a direct save is, unless the editor moved on meanwhile.
    if (!failed && !queued) onSaved?.();
    if (!failed && queued && changes === startedAt) {
      void Promise.all(delivered).then(() => {
        if (disposed || runs !== mine || changes !== startedAt) return;
        onState("saved");
        onSaved?.();
      });
    }
    if (again) {
      again = false;
      if (changes !== startedAt) await run();
    }
  };

  return {
    change: () => {
      changes++;
      onState("dirty");
      stopTimer();
      timer = setTimeout(() => {
        timer = null;
        void run();
      }, delayMs);
    },
    saveNow: () => run(),
    itemsPending: (itemsVersion) => itemsVersion !== savedItemsVersion,
    dispose: () => {
      disposed = true;
      stopTimer();
    },
  };
}
