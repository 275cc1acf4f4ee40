import { configureApiAuth } from "@/lib/api/auth-hooks";
import { resumeSession } from "./restore-session";
import { trackSessionHint } from "./session-hint";
import { clearSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

/** Ends the session locally: the saved snapshot first, then the store. */
export function endLocalSession(): void {
  clearSessionSnapshot();
  useAuthStore.getState().clearAuth();
}

/** Plugs the session store into the HTTP client and keeps the sign that a session exists. */
export function installSessionAuthHooks(): void {
  trackSessionHint();
  configureApiAuth({
    getAccessToken: () => useAuthStore.getState().accessToken,
    setAccessToken: (token) => useAuthStore.getState().setAccessToken(token),
    onLogout: endLocalSession,
    resumeSession: async () => resumeSession(),
  });
}
