import { replayOutbox } from "@/lib/offline/replay";

let started = false;

/** Once per page: replay the outbox now and on every return of the network. */
export function startOutboxReplay(): void {
  if (started || typeof window === "undefined") return;
  started = true;
  window.addEventListener("online", () => void replayOutbox());
  void replayOutbox();
}
