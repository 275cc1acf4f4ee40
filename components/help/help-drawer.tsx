"use client";

import { useEffect, useState } from "react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { OPEN_HELP_EVENT } from "@/lib/ui/window-events";

export const helpDrawerPanel = onDemand(() => import("./help-drawer-panel"));

/** The help for the current page, opened from the top bar or the user menu; fetched on first opening. */
export function HelpDrawer() {
  const [open, setOpen] = useState(false);
  const loaded = useOnDemand(helpDrawerPanel, open);

  useEffect(() => {
    const onOpen = () => setOpen(true);
    window.addEventListener(OPEN_HELP_EVENT, onOpen);
    return () => window.removeEventListener(OPEN_HELP_EVENT, onOpen);
  }, []);

  return loaded ? <loaded.HelpDrawerPanel open={open} onOpenChange={setOpen} /> : null;
}
