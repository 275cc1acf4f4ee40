import { getNativeRefreshToken } from "@/lib/api/native-refresh-token";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { loadSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

/**
 * "1" while this browser holds a signed-in session: set once a user holds a token, removed when
 * the session ends. The refresh cookie itself cannot be read, and without this sign every
 * anonymous visitor's start-up would ask the service for a session that was never there.
 */
export const SESSION_HINT_KEY = "lomerp_session_hint";

/** Whether the start-up restoration has anything to restore. */
export function mayHoldSession(): boolean {
  // Inside the desktop program the refresh token and the snapshot are the signs.
  if (isDesktopShell() && (getNativeRefreshToken() || loadSessionSnapshot())) return true;
  try {
    return localStorage.getItem(SESSION_HINT_KEY) === "1";
  } catch {
    // Storage unreadable: ask, as a browser that cannot keep the sign would have to.
    return true;
  }
}

function keepHint(held: boolean): void {
  try {
    if (held === (localStorage.getItem(SESSION_HINT_KEY) === "1")) return;
    if (held) localStorage.setItem(SESSION_HINT_KEY, "1");
    else localStorage.removeItem(SESSION_HINT_KEY);
  } catch {
    // Storage unavailable: mayHoldSession then answers true and the restoration asks anyway.
  }
}

let tracking = false;

/** Keeps the sign in step with the store: a user with a token sets it, a cleared session removes it. */
export function trackSessionHint(): void {
  if (tracking) return;
  tracking = true;
  useAuthStore.subscribe((state) => {
    if (state.user && state.accessToken) keepHint(true);
    else if (!state.user && !state.accessToken && state.isHydrated) keepHint(false);
  });
}
