/** The client portal's session: one token in local storage, no refresh. */
export const PORTAL_TOKEN_KEY = "portal_client_token";

export function getPortalToken(): string | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage.getItem(PORTAL_TOKEN_KEY);
  } catch {
    return null;
  }
}

export function setPortalToken(token?: string | null): void {
  try {
    if (token) window.localStorage.setItem(PORTAL_TOKEN_KEY, token);
    else window.localStorage.removeItem(PORTAL_TOKEN_KEY);
  } catch {
    // Storage refused (private mode): the portal simply stays signed out.
  }
}
