import { currentSessionKey, useAuthStore, type AuthState } from "@/lib/auth/store";
import { listOutboxFor, onOutboxChange } from "@/lib/offline/outbox";
import { isOfflineModeActive } from "@/lib/offline/prefs";
import { replayOutbox } from "@/lib/offline/replay";

/** The first wait before a held write is tried again; each failed try doubles it, up to a minute. */
export const FIRST_RETRY_MS = 2_000;
export const MAX_RETRY_MS = 60_000;

let started = false;
let retryTimer: ReturnType<typeof setTimeout> | null = null;
let retryDelay = FIRST_RETRY_MS;

/** The restored session's user and company, once a call can carry its token. */
function readySession(state: AuthState): string | null {
  if (!state.isHydrated || !state.accessToken) return null;
  const key = currentSessionKey();
  return key ? `${key.userId}/${key.companyId}` : null;
}

async function heldForSession(): Promise<number> {
  const key = currentSessionKey();
  if (!key || !isOfflineModeActive()) return 0;
  try {
    return (await listOutboxFor(key)).length;
  } catch {
    return 0;
  }
}

function scheduleRetry(): void {
  if (retryTimer !== null) return;
  retryTimer = setTimeout(() => {
    retryTimer = null;
    void replayNow(false);
  }, retryDelay);
}

/**
 * Replays, then keeps trying while the outbox holds writes of this session: a service that
 * is down while the network is up raises no event that would send them. Each try that
 * sends nothing doubles the wait, up to a minute; an event of the page starts over.
 */
async function replayNow(fresh: boolean): Promise<void> {
  if (fresh) {
    retryDelay = FIRST_RETRY_MS;
    if (retryTimer !== null) clearTimeout(retryTimer);
    retryTimer = null;
  }
  let synced = 0;
  try {
    synced = (await replayOutbox()).synced;
  } catch {
    // The entries stay; the next try sends them.
  }
  if ((await heldForSession()) === 0) {
    retryDelay = FIRST_RETRY_MS;
    return;
  }
  if (synced > 0) retryDelay = FIRST_RETRY_MS;
  else if (!fresh) retryDelay = Math.min(retryDelay * 2, MAX_RETRY_MS);
  scheduleRetry();
}

/**
 * Once per page: replay the outbox now, as soon as a session is restored (or
 * another company selected) while online, on every change of the network, and
 * again after a growing wait while writes are held. Writes queued before the
 * program was closed do not wait for a network change. Answers the function
 * that stops it all (for tests).
 */
export function startOutboxReplay(): () => void {
  if (started || typeof window === "undefined") return () => undefined;
  started = true;
  const onNetwork = () => void replayNow(true);
  window.addEventListener("online", onNetwork);
  const connection = (navigator as Navigator & { connection?: EventTarget }).connection;
  connection?.addEventListener?.("change", onNetwork);
  let last = readySession(useAuthStore.getState());
  const stopSession = useAuthStore.subscribe((state) => {
    const now = readySession(state);
    if (now && now !== last) void replayNow(true);
    last = now;
  });
  // A write just kept because the service did not answer: try again after a wait, not at once.
  const stopOutbox = onOutboxChange(() => {
    void heldForSession().then((held) => {
      if (held > 0) scheduleRetry();
    });
  });
  void replayNow(true);
  return () => {
    window.removeEventListener("online", onNetwork);
    connection?.removeEventListener?.("change", onNetwork);
    stopSession();
    stopOutbox();
    if (retryTimer !== null) clearTimeout(retryTimer);
    retryTimer = null;
    retryDelay = FIRST_RETRY_MS;
    started = false;
  };
}
