// Push tokens come only from the mobile builds of the shell; the desktop program
// never receives one, so in practice these calls send nothing there.
import { authApi } from "@/lib/api/auth";
import { listenShellEvent } from "@/lib/desktop/bridge";

interface PushToken {
  token: string;
  platform: string;
}

declare global {
  interface Window {
    __lomReceivePushToken?: (platform: string, token: string) => void;
  }
}

let last: PushToken | null = null;
let started = false;

export function currentPushToken(): PushToken | null {
  return last;
}

/** Remembers a new token and registers it; the same token again changes nothing. */
export function receivePushToken(platform: string | null | undefined, token: string | null | undefined): void {
  if (!token || token === last?.token) return;
  last = { token, platform: platform || "ios" };
  void registerPushToken();
}

export async function registerPushToken(): Promise<void> {
  if (!last) return;
  try {
    await authApi.pushRegister(last.platform, last.token);
  } catch {
    // Registration is retried on the next session change.
  }
}

export async function unregisterPushToken(accessToken?: string | null): Promise<void> {
  if (!last) return;
  try {
    await authApi.pushUnregister(last.token, accessToken);
  } catch {
    // The service forgets stale tokens on its own.
  }
}

/** Subscribes once per page to the shell's "push-token" event and the window hook. */
export function startPushTokenListener(): void {
  if (started || typeof window === "undefined") return;
  started = true;
  window.__lomReceivePushToken = (platform, token) => receivePushToken(platform, token);
  listenShellEvent<{ token?: string; platform?: string }>("push-token", ({ payload }) =>
    receivePushToken(payload?.platform, payload?.token),
  ).catch(() => {
    started = false;
  });
}

/** Test hook: forget the remembered token and the subscription. */
export function resetPushTokenState(): void {
  last = null;
  started = false;
}
