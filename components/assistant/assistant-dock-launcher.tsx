"use client";

import { useState } from "react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { useAuthStore } from "@/lib/auth/store";
import { useCopilotStore } from "@/lib/assistant/store";
import { AssistantDockButton } from "./assistant-dock-button";

export const assistantDock = onDemand(() => import("./assistant-dock"));

/** The assistant beside every signed-in page: its button at once, the dock fetched when first opened. */
export function AssistantDockLauncher() {
  const hasUser = useAuthStore((s) => s.user !== null);
  const open = useCopilotStore((s) => s.open);
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  const loaded = useOnDemand(assistantDock, open);
  // The dock takes the button's place once first opened, not when fetched ahead of use: a button
  // replaced while the pointer is on it loses the press under way.
  if (loaded && opened) return <loaded.AssistantDock />;
  return hasUser ? <AssistantDockButton onOpen={() => useCopilotStore.getState().openDock()} /> : null;
}
