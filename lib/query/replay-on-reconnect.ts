import { currentSessionKey, useAuthStore, type AuthState } from "@/lib/auth/store";
import { replayOutbox } from "@/lib/offline/replay";

let started = false;

/** The restored session's user and company, once a call can carry its token. */
function readySession(state: AuthState): string | null {
  if (!state.isHydrated || !state.accessToken) return null;
  const key = currentSessionKey();
  return key ? `${key.userId}/${key.companyId}` : null;
}

/**
 * Once per page: replay the outbox now, as soon as a session is restored (or
 * another company selected) while online, and on every return of the network.
 * Writes queued before the program was closed do not wait for a network change.
 */
export function startOutboxReplay(): void {
  if (started || typeof window === "undefined") return;
  started = true;
  window.addEventListener("online", () => void replayOutbox());
  let last = readySession(useAuthStore.getState());
  useAuthStore.subscribe((state) => {
    const now = readySession(state);
    if (now && now !== last) void replayOutbox();
    last = now;
  });
  void replayOutbox();
}
