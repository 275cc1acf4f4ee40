"use client";

import { useCallback, useRef, useState } from "react";
import { toast, type ExternalToast } from "sonner";
import { errorText } from "@/lib/api/error-text";
import { nameOutboxEntries, outboxEnqueueCount, outboxEnqueuedSince } from "@/lib/offline/outbox";
import { unsentWriteText, UnsentWriteError } from "@/lib/offline/queueable";
import { queuedText } from "@/lib/offline/queued-write";
import { confirmDialog } from "@/lib/ui/dialog-queue";

/** What a queued write says when the screen names nothing more precise. */
export const DEFAULT_QUEUED_SUBJECT = "modificarea";

/** Hands the screen's success text to the save path, which decides what is shown. */
export type SaveDone = (text: string, options?: ExternalToast) => void;

/**
 * Tells how one save ended: the screen's success text only for writes the service
 * took; once any write of the save was kept in the outbox, the queued text instead
 * (once), never "saved". A write queued by another screen at the same moment counts
 * too; both are then said to wait, which is true of the other one.
 */
function saveReport(queued: string) {
  const before = outboxEnqueueCount();
  let told = false;
  const wasQueued = () => outboxEnqueueCount() > before;
  // Named, a write the service refuses later is told by what the screen calls it.
  const name = () => nameOutboxEntries(outboxEnqueuedSince(before), queued).catch(() => undefined);
  const tellQueued = () => {
    if (told) return;
    told = true;
    void name();
    toast.info(queuedText(queued));
  };
  return {
    done: ((text, options) => {
      if (wasQueued()) tellQueued();
      else if (options) toast.success(text, options);
      else toast.success(text);
    }) as SaveDone,
    settle: () => {
      if (wasQueued()) tellQueued();
    },
    /** After the save's last write: every write it queued carries its name. */
    named: async () => {
      if (wasQueued()) await name();
    },
  };
}

/**
 * For a screen that keeps its own try/catch: start it before the write and hand the
 * success text to its `done` instead of a success toast; a write with no text of its
 * own calls `settle` after it, which says only that it waits when the outbox kept it.
 */
export function startSave(queued = DEFAULT_QUEUED_SUBJECT): { done: SaveDone; settle: () => void } {
  const report = saveReport(queued);
  return { done: report.done, settle: report.settle };
}

export type SaveWrite = (done: SaveDone) => Promise<unknown>;

/**
 * The one way a write's outcome is told: the write hands its success text to `done`;
 * a write kept offline says it waits; a failure shows the service's message, else
 * the screen's own fallback. Never throws; answers false after a failure.
 */
export async function saveAndTell(write: SaveWrite, failure: string, queued = DEFAULT_QUEUED_SUBJECT): Promise<boolean> {
  const report = saveReport(queued);
  try {
    await write(report.done);
    report.settle();
    await report.named();
    return true;
  } catch (error) {
    // What was queued still leaves later; what failed is told as well.
    report.settle();
    // A write that could not leave is named as the screen names it; else by what it is (a change, a question).
    toast.error(error instanceof UnsentWriteError ? (queued === DEFAULT_QUEUED_SUBJECT ? error.message : unsentWriteText(queued)) : errorText(error, failure));
    await report.named();
    return false;
  }
}

/** The key of a screen's one busy flag, when it does not tell its actions apart. */
const WHOLE: unique symbol = Symbol("whole");

/**
 * `saveAndTell` with the busy flag of the buttons that start it. The flag is owned here and
 * cleared however the action ends (saved, queued, refused, thrown), so no screen can leave a
 * button busy. A key tells actions of one screen apart (a row's id, "dept" or "post"): while
 * one runs, the same key starts nothing, so a second press sends no second write.
 */
export function useSaveAction<K extends string | number = string>(): {
  /** Anything of this screen running. */
  saving: boolean;
  /** Whether the action of this key runs. */
  isSaving: (key: K) => boolean;
  /** Saves and tells the outcome; false after a failure or when the key was already running. */
  runSave: (write: SaveWrite, failure: string, queued?: string, key?: K) => Promise<boolean>;
  /** Work that tells its own outcome (a download, a flow with its own try/catch), under the same flag. */
  runBusy: <T>(work: () => Promise<T>, key?: K) => Promise<T | undefined>;
} {
  const [running, setRunning] = useState<ReadonlySet<K | typeof WHOLE>>(() => new Set());
  const held = useRef(new Set<K | typeof WHOLE>());
  const runBusy = useCallback(async <T,>(work: () => Promise<T>, key?: K): Promise<T | undefined> => {
    const id = key ?? WHOLE;
    if (held.current.has(id)) return undefined;
    held.current.add(id);
    setRunning(new Set(held.current));
    try {
      return await work();
    } finally {
      held.current.delete(id);
      setRunning(new Set(held.current));
    }
  }, []);
  const runSave = useCallback(
    async (write: SaveWrite, failure: string, queued?: string, key?: K) => (await runBusy(() => saveAndTell(write, failure, queued), key)) ?? false,
    [runBusy],
  );
  const isSaving = useCallback((key: K) => running.has(key), [running]);
  return { saving: running.size > 0, isSaving, runSave, runBusy };
}

/** Asks first; then writes, says so and refreshes what shows it. A failure is told as a Save's is. */
export async function writeAfterConfirm(
  question: string,
  {
    danger,
    write,
    done,
    queued = DEFAULT_QUEUED_SUBJECT,
    failure,
    refresh,
  }: { danger?: boolean; write: () => Promise<unknown>; done: string; queued?: string; failure: string; refresh: () => Promise<unknown> },
): Promise<void> {
  if (!(await confirmDialog(question, danger ? { danger: true } : {}))) return;
  await saveAndTell(
    async (tell) => {
      await write();
      tell(done);
      await refresh();
    },
    failure,
    queued,
  );
}
