import { create } from "zustand";
import { authApi } from "@/lib/api/auth";
import { ApiError } from "@/lib/api/api-error";
import { isRefreshRefused } from "@/lib/api/request";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { mayHoldSession } from "./session-hint";
import { clearSessionSnapshot, loadSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

let fromSnapshot = false;
let running: Promise<void> | null = null;

/**
 * True while the session could be neither restored nor refused: the service did not answer
 * (or answered a passing fault) and there is no snapshot to start from. The session's signs
 * stay, the page waits in the "no connection" state and the restoration is tried again.
 */
const useRestoreWait = create<{ unreachable: boolean }>()(() => ({ unreachable: false }));

export const useSessionUnreachable = (): boolean => useRestoreWait((s) => s.unreachable);

function setUnreachable(unreachable: boolean): void {
  if (useRestoreWait.getState().unreachable !== unreachable) useRestoreWait.setState({ unreachable });
}

/** True while the session was started from the saved snapshot (no access token). */
export function isSessionFromSnapshot(): boolean {
  return fromSnapshot;
}

/** Whether the restoration waits for the service: from the snapshot, or in the "no connection" state. */
export function isRestorationWaiting(): boolean {
  return fromSnapshot || useRestoreWait.getState().unreachable;
}

function holdsSession(): boolean {
  const { user, accessToken } = useAuthStore.getState();
  return Boolean(user && accessToken);
}

async function restore(isCurrent: () => boolean): Promise<void> {
  const store = useAuthStore.getState;
  if (holdsSession()) {
    setUnreachable(false);
    store().setHydrated(true);
    return;
  }
  // Nobody signed in on this browser: no call, the signed-out state at once.
  if (!mayHoldSession()) {
    setUnreachable(false);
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
    setUnreachable(false);
  } catch (error) {
    if (!isCurrent()) return;
    if (holdsSession()) {
      setUnreachable(false);
      store().setHydrated(true);
      return;
    }
    // Only a refusal ends the session; a passing fault keeps every sign of it.
    if (isRefreshRefused(error)) {
      clearSessionSnapshot();
      fromSnapshot = false;
      setUnreachable(false);
      store().clearAuth();
      return;
    }
    const snapshot = isDesktopShell() ? loadSessionSnapshot() : null;
    if (snapshot) {
      useAuthStore.setState({
        user: snapshot.user,
        companies: snapshot.companies,
        selectedCompanyId: snapshot.selectedCompanyId,
        accessToken: null,
        isHydrated: true,
      });
      fromSnapshot = true;
      setUnreachable(false);
      return;
    }
    if (error instanceof ApiError) console.error("AuthBootstrap failed:", error.status, error.detail);
    // Not hydrated: no guard sends the user to the sign-in page, and no sign is removed.
    fromSnapshot = false;
    useAuthStore.setState({ accessToken: null, user: null, companies: [], selectedCompanyId: null, isHydrated: false });
    setUnreachable(true);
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
  setUnreachable(false);
  running = null;
}
