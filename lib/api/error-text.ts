import { ApiError } from "@/lib/api/api-error";

/** The service's message of a failed call, else the operation's own fallback. */
export function errorText(error: unknown, fallback: string): string {
  return error instanceof ApiError && error.detail ? error.detail : fallback;
}
