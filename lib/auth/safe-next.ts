/** Where a sign-in lands when no acceptable target was given. */
export const DEFAULT_SIGNED_IN_TARGET = "/dashboard";

// C0 controls, DEL and C1 controls: the URL parser drops some of them silently ("/\t/host" becomes "//host").
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f-\u009f]/;

/**
 * An in-app target taken from outside (a `next` query parameter, a link) is used only when it is a
 * path of this origin; anything else ("//host", "/\\host", "https:…", "javascript:…", control
 * characters) gives the fallback. Answers the normalised path with its query and fragment.
 */
export function safeInternalTarget(
  value: string | null | undefined,
  origin: string = typeof window === "undefined" ? "http://localhost" : window.location.origin,
  fallback: string = DEFAULT_SIGNED_IN_TARGET,
): string {
  if (typeof value !== "string" || value === "") return fallback;
  if (!value.startsWith("/") || value.startsWith("//") || value.includes("\\")) return fallback;
  if (CONTROL_CHARACTERS.test(value)) return fallback;
  let resolved: URL;
  try {
    resolved = new URL(value, origin);
  } catch {
    return fallback;
  }
  if (resolved.origin !== new URL(origin).origin) return fallback;
  return resolved.pathname + resolved.search + resolved.hash;
}
