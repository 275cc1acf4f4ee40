"use client";

import { onDemand, useOnDemandOnceWanted } from "@/components/ui/on-demand";
import { useAuthStore } from "@/lib/auth/store";
import { useCopilotStore } from "@/lib/assistant/store";
import { AssistantDockButton } from "./assistant-dock-button";

export const assistantDock = onDemand(() => import("./assistant-dock"));

/** The assistant beside every signed-in page: its button at once, the dock fetched when first opened. */
export function AssistantDockLauncher() {
  const hasUser = useAuthStore((s) => s.user !== null);
  const open = useCopilotStore((s) => s.open);
  const loaded = useOnDemandOnceWanted(assistantDock, open);
  if (loaded) return <loaded.AssistantDock />;
  return hasUser ? <AssistantDockButton onOpen={() => useCopilotStore.getState().openDock()} /> : null;
}
