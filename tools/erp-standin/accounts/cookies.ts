import { isDesktopClient, type StandinRequest } from "../http";

export const REFRESH_COOKIE = "refresh_token";
const THIRTY_DAYS = 30 * 24 * 3600;

/** Browsers keep the refresh token in an HttpOnly cookie that only the /auth calls see. */
export function refreshCookie(token: string, remember: boolean): string {
  const parts = [`${REFRESH_COOKIE}=${encodeURIComponent(token)}`, "Path=/api/auth", "HttpOnly", "SameSite=Lax"];
  if (remember) parts.push(`Max-Age=${THIRTY_DAYS}`);
  return parts.join("; ");
}

export function clearedRefreshCookie(): string {
  return `${REFRESH_COOKIE}=; Path=/api/auth; HttpOnly; SameSite=Lax; Max-Age=0`;
}

/** The refresh token the caller presents: the body field for the desktop program, else the cookie. */
export function presentedRefreshToken(req: StandinRequest, body: Record<string, unknown>): string | null {
  if (isDesktopClient(req)) {
    return typeof body.refresh_token === "string" && body.refresh_token ? body.refresh_token : null;
  }
  return req.cookies[REFRESH_COOKIE] || null;
}
