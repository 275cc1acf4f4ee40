"use client";

import { useContext, useEffect, useState, useSyncExternalStore } from "react";
import { QueryClientContext, type QueryClient } from "@tanstack/react-query";

/** A piece of the screen that is not part of the first load: its module is fetched on first use. */
export interface OnDemand<M> {
  /** Starts the fetch once; a failed fetch is tried again on the next call. */
  load(): Promise<M>;
  /** The module, once fetched. */
  peek(): M | undefined;
  subscribe(listener: () => void): () => void;
}

export function onDemand<M>(importer: () => Promise<M>): OnDemand<M> {
  let loaded: M | undefined;
  let pending: Promise<M> | null = null;
  const listeners = new Set<() => void>();
  return {
    load() {
      pending ??= importer().then(
        (module) => {
          loaded = module;
          for (const listener of listeners) listener();
          return module;
        },
        (error: unknown) => {
          pending = null;
          throw error;
        },
      );
      return pending;
    },
    peek: () => loaded,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** The piece's module once fetched; `wanted` starts the fetch. Undefined while prerendering. */
export function useOnDemand<M>(piece: OnDemand<M>, wanted = false): M | undefined {
  const module = useSyncExternalStore(piece.subscribe, piece.peek, () => undefined);
  useEffect(() => {
    if (wanted && !module) piece.load().catch(() => undefined);
  }, [piece, wanted, module]);
  return module;
}

/**
 * The piece's module once it was first wanted and fetched. What stands in for it until then
 * (a button) stays when the module arrives ahead of use: a button replaced while the pointer is
 * on it loses the press under way.
 */
export function useOnDemandOnceWanted<M>(piece: OnDemand<M>, wanted: boolean): M | undefined {
  const [wantedOnce, setWantedOnce] = useState(wanted);
  if (wanted && !wantedOnce) setWantedOnce(true);
  const module = useOnDemand(piece, wanted);
  return wantedOnce ? module : undefined;
}

const IDLE_TIMEOUT_MS = 3_000;

/** Fetches the pieces once the page has settled, so that a first press seldom waits for them. */
export function useLoadWhenIdle(pieces: readonly OnDemand<unknown>[]): void {
  const client = useContext(QueryClientContext);
  useEffect(() => {
    const loadAll = () => {
      for (const piece of pieces) piece.load().catch(() => undefined);
    };
    if (typeof window.requestIdleCallback === "function") {
      const handle = window.requestIdleCallback(loadAll, { timeout: IDLE_TIMEOUT_MS });
      return () => window.cancelIdleCallback(handle);
    }
    // WebKit has no idle callback: the pieces wait for the page's reads to answer and be drawn.
    // A fixed delay left a press in the first second or so waiting for the code.
    return afterReadsDrawn(client, loadAll);
  }, [pieces, client]);
}

/** Runs `run` once two frames in a row were drawn with none of the page's reads on their way (3 s at most). */
function afterReadsDrawn(client: QueryClient | undefined, run: () => void): () => void {
  const started = performance.now();
  let quietFrames = 0;
  let cancel = () => {};
  const check = () => {
    quietFrames = client !== undefined && client.isFetching() > 0 ? 0 : quietFrames + 1;
    if (quietFrames >= 2 || performance.now() - started > IDLE_TIMEOUT_MS) run();
    else cancel = afterNextFrame(check);
  };
  cancel = afterNextFrame(check);
  return () => cancel();
}

/** Runs `run` once the next frame has been drawn; answers the function that cancels it. */
export function afterNextFrame(run: () => void): () => void {
  let timer: number | undefined;
  const frame = window.requestAnimationFrame(() => {
    timer = window.setTimeout(run, 0);
  });
  return () => {
    window.cancelAnimationFrame(frame);
    if (timer !== undefined) window.clearTimeout(timer);
  };
}

/**
 * False until the frame that first shows the calling component has been drawn. A heavy
 * piece rendered only then is fetched and evaluated after the rest of the screen is shown:
 * some engines draw no frame while a large script is being evaluated.
 */
export function useAfterFirstFrame(): boolean {
  const [drawn, setDrawn] = useState(false);
  useEffect(() => afterNextFrame(() => setDrawn(true)), []);
  return drawn;
}
