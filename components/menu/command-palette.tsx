"use client";

import { useEffect, useRef, useState } from "react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { takeEarlyPress } from "@/lib/ui/early-search";
import { OPEN_SEARCH_EVENT } from "@/lib/ui/window-events";

export const commandPalettePanel = onDemand(() => import("./command-palette-panel"));

export interface CommandPaletteProps {
  /** Hands a question to the assistant dock. */
  onAskAssistant?: (question: string) => void;
}

/** Ctrl+K search over actions, the menu, the service's records, the help and the assistant.
 *  The shortcut is always live; the palette itself is fetched on its first opening. */
export function CommandPalette({ onAskAssistant }: CommandPaletteProps) {
  const [open, setOpen] = useState(false);
  const [used, setUsed] = useState(false);
  const openRef = useRef(false);
  useEffect(() => {
    openRef.current = open;
  }, [open]);
  const loaded = useOnDemand(commandPalettePanel, used);

  useEffect(() => {
    const show = () => {
      setUsed(true);
      setOpen(true);
    };
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "k") {
        e.preventDefault();
        if (openRef.current) setOpen(false);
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
  return <loaded.CommandPalettePanel open={open} onOpenChange={setOpen} onAskAssistant={onAskAssistant} />;
}
