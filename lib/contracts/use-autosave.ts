"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { createUnsentRetry, type UnsentRetry } from "@/lib/ui/unsent-retry";
import type { SaveStatus } from "./edit-rules";

export const AUTOSAVE_DELAY_MS = 30_000;

/**
 * The edit page's saving: a change that differs from the last save marks the page dirty and
 * restarts the timer; the timer, "Salvează" and the other actions save through `perform`,
 * which saves the current state and answers the snapshot text of what it saved (with
 * `queued` when the outbox kept the save: the page is then not "saved" but waiting, until
 * `delivered` says the service took it). A failed save keeps the change unsent: the page stays
 * guarded and the save is tried again at the next tick and as soon as the service answers.
 */
export function useAutosave(
  perform: () => Promise<string | { snapshot: string; queued: boolean; delivered?: Promise<void> }>,
  onFailure: (error: unknown) => void,
  delay = AUTOSAVE_DELAY_MS,
) {
  const [status, setStatus] = useState<SaveStatus>({ kind: "idle" });
  const snapshot = useRef<string | null>(null);
  const current = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const inFlight = useRef<Promise<boolean> | null>(null);
  const runs = useRef(0);
  const performRef = useRef(perform);
  performRef.current = perform;
  const failureRef = useRef(onFailure);
  failureRef.current = onFailure;
  const setDirtyFlag = useUnsavedChanges((s) => s.setDirty);
  const retry = useRef<UnsentRetry | null>(null);
  // Only the first failure of a run of them is told; the retries after it fail quietly.
  const failing = useRef(false);

  const stop = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    retry.current?.settle();
  }, []);

  const save = useCallback((): Promise<boolean> => {
    stop();
    if (inFlight.current) return inFlight.current;
    setStatus({ kind: "saving" });
    const run = (async () => {
      try {
        const answer = await performRef.current();
        const saved = typeof answer === "string" ? answer : answer.snapshot;
        const queued = typeof answer !== "string" && answer.queued;
        // What waits in the outbox leaves by itself: it is not saved again.
        snapshot.current = saved;
        // Typing during the save keeps the page dirty; its timer is already running.
        setStatus(current.current !== null && current.current !== saved ? { kind: "dirty" } : queued ? { kind: "queued" } : { kind: "saved", at: new Date() });
        if (queued && typeof answer !== "string") {
          const mine = ++runs.current;
          void answer.delivered?.then(() => {
            // Delivered as it was left: saved, as after a direct save.
            if (runs.current !== mine || snapshot.current !== saved) return;
            setStatus((s) => (s.kind === "queued" ? { kind: "saved", at: new Date() } : s));
          });
        }
        failing.current = false;
        return true;
      } catch (error) {
        setStatus({ kind: "error" });
        if (!failing.current) failureRef.current(error);
        failing.current = true;
        retry.current ??= createUnsentRetry(() => void saveRef.current(), delay);
        retry.current.failed(error);
        return false;
      } finally {
        inFlight.current = null;
      }
    })();
    inFlight.current = run;
    return run;
  }, [stop, delay]);

  const saveRef = useRef(save);
  saveRef.current = save;

  /** A change of the document or the form, as its snapshot text. */
  const change = useCallback(
    (text: string) => {
      current.current = text;
      if (snapshot.current === null || text === snapshot.current) return;
      setStatus((s) => (s.kind === "saving" ? s : { kind: "dirty" }));
      stop();
      timer.current = setTimeout(() => void saveRef.current(), delay);
    },
    [delay, stop],
  );

  /** The state the page starts from (or a restored one): clean, no timer. */
  const reset = useCallback(
    (text: string) => {
      stop();
      snapshot.current = text;
      current.current = text;
      setStatus({ kind: "idle" });
    },
    [stop],
  );

  /** A template applied: dirty, but waiting for a manual save. */
  const markDirty = useCallback((text: string) => {
    current.current = text;
    setStatus({ kind: "dirty" });
  }, []);

  /** Saves first when there is anything unsaved; answers whether the page is clean. */
  const flush = useCallback(async (): Promise<boolean> => {
    if (inFlight.current) await inFlight.current;
    if (current.current !== null && current.current !== snapshot.current) return saveRef.current();
    return true;
  }, []);

  // A change whose save failed is as unsent as one not saved yet.
  const unsaved = status.kind === "dirty" || status.kind === "saving" || status.kind === "error";
  useEffect(() => {
    setDirtyFlag(unsaved);
  }, [unsaved, setDirtyFlag]);

  // Leaving the page: no timer left behind and no guard for the next page.
  useEffect(
    () => () => {
      stop();
      setDirtyFlag(false);
    },
    [stop, setDirtyFlag],
  );

  return { status, change, save, reset, markDirty, flush, stop, unsaved };
}
