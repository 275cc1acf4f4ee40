import { ApiError, PortalApiError, SaveFailedError } from "@/lib/api/api-error";
import { UnsentWriteError } from "@/lib/offline/queueable";

/**
 * The message a failed call carried for the user, else the operation's own fallback.
 * An answer without a detail of its own (a 500 with `{}`, a proxy's HTML page) would
 * otherwise show a bare status line such as "Internal Server Error" or "HTTP 502".
 */
export function errorText(error: unknown, fallback: string): string {
  if ((error instanceof ApiError || error instanceof PortalApiError) && error.hasOwnDetail) return error.detail;
  // The window's own word that the file was not saved, in place of the screen's text.
  if (error instanceof SaveFailedError) return error.message;
  // A write kept off the device that found no service: it says to try again.
  if (error instanceof UnsentWriteError) return error.message;
  return fallback;
}

const GATEWAY_STATUSES = new Set([502, 503, 504]);

/**
 * Whether a call failed for want of the service (no network, the service down, an offline read
 * with no copy), not because the service refused it: a hint about the service's settings would mislead.
 */
export function serviceUnreachable(error: unknown): boolean {
  // A gateway's 502, 503 or 504 with no word of the service's: the service behind it did not answer.
  if (error instanceof ApiError) return error.status === 0 || (GATEWAY_STATUSES.has(error.status) && !error.hasOwnDetail && error.code !== "malformed_answer");
  if (error instanceof PortalApiError || error instanceof SaveFailedError) return false;
  return error instanceof UnsentWriteError || error instanceof TypeError;
}

export const UNREACHABLE_TEXT = "Serviciul nu poate fi contactat acum. Verifică conexiunea și încearcă din nou.";
