import { create } from "zustand";
import { authApi } from "@/lib/api/auth";
import { ApiError } from "@/lib/api/api-error";
import { isRefreshRefused, type RenewalOutcome } from "@/lib/api/request";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { mayHoldSession } from "./session-hint";
import { clearSessionSnapshot, loadSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

/** The timer's first wait before it tries the restoration again; each failed try doubles it, up to a minute. */
export const FIRST_TRY_MS = 3_000;
export const MAX_TRY_MS = 60_000;

interface RestoreWait {
  /**
   * The session could be neither restored nor refused: the service did not answer (or answered
   * a passing fault) and there is no snapshot to start from. The session's signs stay, the page
   * waits in the "no connection" state and the restoration is tried again.
   */
  unreachable: boolean;
  /** The session runs from the saved snapshot (no access token). */
  fromSnapshot: boolean;
  /** When a live session last saved the snapshot; null when the snapshot does not say. */
  snapshotAt: number | null;
}

const NOT_WAITING: RestoreWait = { unreachable: false, fromSnapshot: false, snapshotAt: null };
const useRestoreWait = create<RestoreWait>()(() => NOT_WAITING);

function setWait(next: RestoreWait): void {
  const now = useRestoreWait.getState();
  if (now.unreachable !== next.unreachable || now.fromSnapshot !== next.fromSnapshot || now.snapshotAt !== next.snapshotAt) {
    useRestoreWait.setState(next);
  }
}

// A token (renewed, or a new sign-in) or a sign-out ends a session from the snapshot, whoever did it.
useAuthStore.subscribe((state) => {
  if (useRestoreWait.getState().fromSnapshot && (state.accessToken || !state.user)) setWait(NOT_WAITING);
});

export const useSessionUnreachable = (): boolean => useRestoreWait((s) => s.unreachable);

/** Whether the session runs from the snapshot, and the snapshot's time (null when it has none). */
export function useSnapshotSession(): { fromSnapshot: boolean; at: number | null } {
  const fromSnapshot = useRestoreWait((s) => s.fromSnapshot);
  const at = useRestoreWait((s) => s.snapshotAt);
  return { fromSnapshot, at };
}

/** True while the session was started from the saved snapshot (no access token). */
export function isSessionFromSnapshot(): boolean {
  return useRestoreWait.getState().fromSnapshot;
}

/** Whether the restoration waits for the service: from the snapshot, or in the "no connection" state. */
export function isRestorationWaiting(): boolean {
  const { fromSnapshot, unreachable } = useRestoreWait.getState();
  return fromSnapshot || unreachable;
}

function holdsSession(): boolean {
  const { user, accessToken } = useAuthStore.getState();
  return Boolean(user && accessToken);
}

const passing = (error: unknown): RenewalOutcome => ({ ok: false, passing: true, error });
const refused = (error: unknown): RenewalOutcome => ({ ok: false, passing: false, error });

/** The session holds a token: nothing waits any more. */
function live(): RenewalOutcome {
  setWait(NOT_WAITING);
  useAuthStore.getState().setHydrated(true);
  return { ok: true };
}

async function restore(isCurrent: () => boolean): Promise<RenewalOutcome> {
  const store = useAuthStore.getState;
  if (holdsSession()) return live();
  // Nobody signed in on this browser: no call, the signed-out state at once.
  if (!mayHoldSession()) {
    setWait(NOT_WAITING);
    store().clearAuth();
    return refused(new Error("No session to restore."));
  }
  try {
    const renewed = await authApi.refresh();
    if (!isCurrent()) return passing(new Error("The page is gone."));
    store().setAccessToken(renewed.access_token);
    if (renewed.selected_company_id !== null && renewed.selected_company_id !== undefined) {
      store().setSelectedCompany(renewed.selected_company_id);
    }
    const me = await authApi.me();
    if (!isCurrent()) return passing(new Error("The page is gone."));
    useAuthStore.setState((state) => ({
      user: me.user,
      companies: me.companies ?? [],
      selectedCompanyId: me.selected_company_id ?? state.selectedCompanyId,
      isHydrated: true,
    }));
    return live();
  } catch (error) {
    if (!isCurrent()) return passing(error);
    // The token came back (the profile did not): the session runs with what it knows.
    if (holdsSession()) return live();
    // Only a refusal ends the session; a passing fault keeps every sign of it.
    if (isRefreshRefused(error)) {
      clearSessionSnapshot();
      setWait(NOT_WAITING);
      store().clearAuth();
      return refused(error);
    }
    // Already waiting (from the snapshot or with no connection): it stays as it is.
    if (isRestorationWaiting()) return passing(error);
    const snapshot = isDesktopShell() ? loadSessionSnapshot() : null;
    if (snapshot) {
      useAuthStore.setState({
        user: snapshot.user,
        companies: snapshot.companies,
        selectedCompanyId: snapshot.selectedCompanyId,
        accessToken: null,
        isHydrated: true,
      });
      setWait({ unreachable: false, fromSnapshot: true, snapshotAt: snapshot.savedAt ?? null });
      return passing(error);
    }
    if (error instanceof ApiError) console.error("AuthBootstrap failed:", error.status, error.detail);
    // Not hydrated: no guard sends the user to the sign-in page, and no sign is removed.
    useAuthStore.setState({ accessToken: null, user: null, companies: [], selectedCompanyId: null, isHydrated: false });
    setWait({ unreachable: true, fromSnapshot: false, snapshotAt: null });
    return passing(error);
  }
}

let running: Promise<RenewalOutcome> | null = null;
const resumedListeners = new Set<() => void>();

/** The page the timer and the calls' 401s restore for (the mounted bootstrap's check). */
let owner: (() => boolean) | null = null;
let tryTimer: ReturnType<typeof setTimeout> | null = null;
let nextTryMs = FIRST_TRY_MS;

function clearTryTimer(): void {
  if (tryTimer !== null) clearTimeout(tryTimer);
  tryTimer = null;
}

/**
 * After a try that left the session waiting: the timer's next one after a growing wait; tries of
 * a call's 401 or a retry leave a timer already set as it is. A page hidden when the wait ends
 * tries nothing; showing it tries again (the bootstrap's visibility event).
 */
function afterTry(outcome: RenewalOutcome): void {
  if (outcome.ok || !isRestorationWaiting()) {
    clearTryTimer();
    nextTryMs = FIRST_TRY_MS;
    return;
  }
  const current = owner;
  if (!current || tryTimer !== null) return;
  const wait = nextTryMs;
  nextTryMs = Math.min(nextTryMs * 2, MAX_TRY_MS);
  tryTimer = setTimeout(() => {
    tryTimer = null;
    // A sign-in or a sign-out meanwhile leaves nothing to wait for.
    if (!current() || !isRestorationWaiting()) return;
    if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
    void run(current);
  }, wait);
}

function run(isCurrent: () => boolean): Promise<RenewalOutcome> {
  if (!running) {
    const waited = isRestorationWaiting();
    const pending = restore(isCurrent)
      .catch((error: unknown) => passing(error))
      .then((outcome) => {
        if (running === pending) running = null;
        // What failed or came from the device while the session waited is asked again.
        if (outcome.ok && waited) for (const listener of resumedListeners) listener();
        afterTry(outcome);
        return outcome;
      });
    running = pending;
  }
  return running;
}

/**
 * The start-up restoration: a token renewal, then the user's profile; inside the
 * desktop program the saved snapshot when the service cannot be reached. One run
 * at a time; `isCurrent` answers false once the caller is gone.
 */
export async function restoreSession(isCurrent: () => boolean = () => true): Promise<void> {
  await run(isCurrent);
}

/**
 * While the session waits for the service (from the snapshot or with no connection): tries the
 * restoration again, or joins the try already running, and answers its outcome; null when
 * nothing waits. The calls' 401s and the failure panels' retry come through here.
 */
export function resumeSession(): Promise<RenewalOutcome> | null {
  if (!isRestorationWaiting()) return null;
  return run(owner ?? (() => true));
}

/** Runs `listener` each time a waiting session is restored; answers the function that stops it. */
export function onSessionResumed(listener: () => void): () => void {
  resumedListeners.add(listener);
  return () => void resumedListeners.delete(listener);
}

/** The timer tries the restoration again while the session waits, for as long as `isCurrent` answers true. */
export function keepTryingRestoration(isCurrent: () => boolean): void {
  owner = isCurrent;
}

export function stopTryingRestoration(): void {
  owner = null;
  clearTryTimer();
  nextTryMs = FIRST_TRY_MS;
}

/** Test hook. */
export function resetRestoreState(): void {
  stopTryingRestoration();
  setWait(NOT_WAITING);
  running = null;
}
