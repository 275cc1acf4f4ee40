import { isDesktopShell } from "@/lib/desktop/bridge";

/** Inside the desktop program the refresh token travels in bodies, so it is kept here. */
export const NATIVE_REFRESH_KEY = "lomerp_native_refresh";

export function getNativeRefreshToken(): string | null {
  if (!isDesktopShell()) return null;
  try {
    return localStorage.getItem(NATIVE_REFRESH_KEY);
  } catch {
    return null;
  }
}

export function setNativeRefreshToken(token: string | null | undefined): void {
  if (!isDesktopShell()) return;
  try {
    if (token) localStorage.setItem(NATIVE_REFRESH_KEY, token);
    else localStorage.removeItem(NATIVE_REFRESH_KEY);
  } catch {
    // Storage unavailable: the session lasts until the access token expires.
  }
}
