import { authApi } from "@/lib/api/auth";
import { ApiError } from "@/lib/api/api-error";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { mayHoldSession } from "./session-hint";
import { clearSessionSnapshot, loadSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

let fromSnapshot = false;
let running: Promise<void> | null = null;

/** True while the session was started from the saved snapshot (no access token). */
export function isSessionFromSnapshot(): boolean {
  return fromSnapshot;
}

function holdsSession(): boolean {
  const { user, accessToken } = useAuthStore.getState();
  return Boolean(user && accessToken);
}

async function restore(isCurrent: () => boolean): Promise<void> {
  const store = useAuthStore.getState;
  if (holdsSession()) {
    store().setHydrated(true);
    return;
  }
  // Nobody signed in on this browser: no call, the signed-out state at once.
  if (!mayHoldSession()) {
    store().clearAuth();
    return;
  }
  try {
    const renewed = await authApi.refresh();
    if (!isCurrent()) return;
    store().setAccessToken(renewed.access_token);
    if (renewed.selected_company_id !== null && renewed.selected_company_id !== undefined) {
      store().setSelectedCompany(renewed.selected_company_id);
    }
    const me = await authApi.me();
    if (!isCurrent()) return;
    useAuthStore.setState((state) => ({
      user: me.user,
      companies: me.companies ?? [],
      selectedCompanyId: me.selected_company_id ?? state.selectedCompanyId,
      isHydrated: true,
    }));
    fromSnapshot = false;
  } catch (error) {
    if (!isCurrent()) return;
    if (holdsSession()) {
      store().setHydrated(true);
      return;
    }
    const snapshot = !(error instanceof ApiError) && isDesktopShell() ? loadSessionSnapshot() : null;
    if (snapshot) {
      useAuthStore.setState({
        user: snapshot.user,
        companies: snapshot.companies,
        selectedCompanyId: snapshot.selectedCompanyId,
        accessToken: null,
        isHydrated: true,
      });
      fromSnapshot = true;
      return;
    }
    if (error instanceof ApiError) {
      if (error.status === 401) clearSessionSnapshot();
      else console.error("AuthBootstrap failed:", error.status, error.detail);
    }
    fromSnapshot = false;
    store().clearAuth();
  }
}

/**
 * The start-up restoration: a token renewal, then the user's profile; inside the
 * desktop program the saved snapshot when the service cannot be reached. One run
 * at a time; `isCurrent` answers false once the caller is gone.
 */
export function restoreSession(isCurrent: () => boolean = () => true): Promise<void> {
  if (!running) {
    running = restore(isCurrent).finally(() => {
      running = null;
    });
  }
  return running;
}

/** Test hook. */
export function resetRestoreState(): void {
  fromSnapshot = false;
  running = null;
}
