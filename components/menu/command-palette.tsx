"use client";

import { useEffect, useSyncExternalStore } from "react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { keptEarly, takeEarlyPress } from "@/lib/ui/early-search";
import { OPEN_SEARCH_EVENT } from "@/lib/ui/window-events";

export const commandPalettePanel = onDemand(() => import("./command-palette-panel"));

export interface CommandPaletteProps {
  /** Hands a question to the assistant dock. */
  onAskAssistant?: (question: string) => void;
}

interface PaletteState {
  open: boolean;
  /** Opened once: its piece is fetched and kept. */
  used: boolean;
}

// Outside the component: the layout is mounted afresh once the session's company is known, and a
// press made just before (or kept from before the page listened) would be dropped with its state.
const CLOSED: PaletteState = { open: false, used: false };
let palette: PaletteState = CLOSED;
const listeners = new Set<() => void>();
const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};
function setPalette(next: Partial<PaletteState>): void {
  palette = { ...palette, ...next };
  for (const listener of listeners) listener();
}
const show = () => setPalette({ used: true, open: true });

/** Back to closed and never opened (between tests of a page). */
export function resetCommandPalette(): void {
  setPalette(CLOSED);
}

/** Ctrl+K search over actions, the menu, the service's records, the help and the assistant.
 *  The shortcut is always live; the palette itself is fetched on its first opening. */
export function CommandPalette({ onAskAssistant }: CommandPaletteProps) {
  const { open, used } = useSyncExternalStore(subscribe, () => palette, () => CLOSED);
  const loaded = useOnDemand(commandPalettePanel, used);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "k" && !keptEarly(e)) {
        e.preventDefault();
        if (palette.open) setPalette({ open: false });
        else show();
      }
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener(OPEN_SEARCH_EVENT, show);
    if (takeEarlyPress()) show();
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener(OPEN_SEARCH_EVENT, show);
    };
  }, []);

  if (!loaded || !used) return null;
  return <loaded.CommandPalettePanel open={open} onOpenChange={(next) => setPalette({ open: next })} onAskAssistant={onAskAssistant} />;
}
