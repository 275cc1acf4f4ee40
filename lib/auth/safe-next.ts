/** Where a sign-in lands when no acceptable target was given. */
export const DEFAULT_SIGNED_IN_TARGET = "/dashboard";

// C0 controls, DEL and C1 controls: the URL parser drops some of them silently ("/\t/host" becomes "//host").
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f-\u009f]/;

/** Whether a text is a path of whatever origin it is resolved against: one "/", no backslash, no controls. */
function looksLikeOwnPath(path: string): boolean {
  return path.startsWith("/") && !path.startsWith("//") && !path.includes("\\") && !CONTROL_CHARACTERS.test(path);
}

/**
 * An in-app target taken from outside (a `next` query parameter, a link) is used only when it is a
 * path of this origin; anything else ("//host", "/\\host", "https:…", "javascript:…", control
 * characters) gives the fallback. Answers the normalised path with its query and fragment.
 *
 * What is answered is checked again, not only what came in: normalising "/..//host" or
 * "/.%2e//host" gives "//host", which a router would take for another site. A path that becomes such
 * a form once decoded ("/%2F%2Fhost") is refused as well, for routers that decode before they go.
 */
export function safeInternalTarget(
  value: string | null | undefined,
  origin: string = typeof window === "undefined" ? "http://localhost" : window.location.origin,
  fallback: string = DEFAULT_SIGNED_IN_TARGET,
): string {
  if (typeof value !== "string" || !looksLikeOwnPath(value)) return fallback;
  let own: URL;
  let resolved: URL;
  try {
    own = new URL(origin);
    resolved = new URL(value, own.origin);
  } catch {
    return fallback;
  }
  if (resolved.origin !== own.origin) return fallback;
  const answer = resolved.pathname + resolved.search + resolved.hash;
  if (!looksLikeOwnPath(answer)) return fallback;
  let decodedPath: string;
  try {
    decodedPath = decodeURIComponent(resolved.pathname);
  } catch {
    return fallback;
  }
  if (!looksLikeOwnPath(decodedPath)) return fallback;
  // The answer read back as a link of this origin must land on this origin.
  if (new URL(answer, own.origin).origin !== own.origin) return fallback;
  return answer;
}
