"use client";

import { useEffect } from "react";
import { toast } from "sonner";
import { refusedText } from "@/lib/offline/queued-write";
import { onReplayRefused } from "@/lib/offline/replay";

/**
 * Tells each queued write the service refused when the network came back. It stays until
 * dismissed: the user was told it would be sent, and may not be looking when it is refused.
 */
export function RefusedWritesToast() {
  useEffect(() => onReplayRefused(({ entry, detail }) => toast.error(refusedText(entry, detail), { duration: Infinity })), []);
  return null;
}
