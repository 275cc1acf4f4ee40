"use client";

import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { useDialogQueue } from "@/lib/ui/dialog-queue";

export const dialogHostView = onDemand(() => import("./dialog-host-view"));

/** Shows the queued dialogs of confirmDialog, promptDialog and alertDialog; the dialog itself is fetched with the first one. */
export function DialogHost() {
  const queued = useDialogQueue((s) => s.queue.length > 0);
  const loaded = useOnDemand(dialogHostView, queued);
  return queued && loaded ? <loaded.DialogHostView /> : null;
}
