// The customers' portal has its own small client: its own token, no refresh, no offline
// mode. Staff sessions and their bearer never go through here.

export const PORTAL_TOKEN_KEY = "portal_client_token";

export function getPortalToken(): string | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage.getItem(PORTAL_TOKEN_KEY);
  } catch {
    return null;
  }
}
