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
