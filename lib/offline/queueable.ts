// Writes that carry secrets are never kept in the outbox: the browser database
// is not a place for passwords, tokens or keys.

const SECRET_WORDS = new Set(["password", "passwords", "secret", "secrets", "token", "tokens", "key", "keys"]);

function words(fieldName: string): string[] {
  return fieldName
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .toLowerCase()
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

/** True when a field named like "password", "new_password", "clientSecret" or "api_key" appears anywhere in the body. */
export function carriesSecrets(body: unknown, depth = 0): boolean {
  if (body === null || typeof body !== "object" || depth > 8) return false;
  if (Array.isArray(body)) return body.some((item) => carriesSecrets(item, depth + 1));
  for (const [field, value] of Object.entries(body as Record<string, unknown>)) {
    if (words(field).some((word) => SECRET_WORDS.has(word))) return true;
    if (carriesSecrets(value, depth + 1)) return true;
  }
  return false;
}

/** Sign-in, tokens and account security calls all live under /auth. */
export function isAuthPath(path: string): boolean {
  return path === "/auth" || path.startsWith("/auth/") || path.startsWith("/auth?");
}

/** What a call says of itself, from its request options. */
export interface QueueHints {
  queueOffline?: boolean;
  changesData?: boolean;
}

/**
 * Whether a write may wait in the outbox for the network. A call that only asks (a tax-id lookup,
 * an availability check, a quote or a route estimate, an AI extraction, a dry run) changes nothing
 * to send later: its answer is wanted now, and a provisional one would be drawn as if the service
 * had said it. So it fails at once, as does a call marked as meaning nothing later.
 */
export function mayQueueOffline(path: string, body: unknown, hints: QueueHints = {}): boolean {
  if (hints.changesData === false || hints.queueOffline === false) return false;
  return !isAuthPath(path) && !carriesSecrets(body);
}

/** What a write says that could not leave and that the device never keeps (it holds a secret). */
export function unsentWriteText(what: string): string {
  return `${what.charAt(0).toUpperCase()}${what.slice(1)} nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua.`;
}

/** A write that may not wait in the outbox for what it holds (sign-in calls keep their own failure). */
export function heldOffDevice(path: string, body: unknown): boolean {
  return !isAuthPath(path) && carriesSecrets(body);
}

/** A write with device storage on that found no service and was not queued for the secret it holds. */
export class UnsentWriteError extends Error {
  constructor() {
    super(unsentWriteText("modificarea"));
    this.name = "UnsentWriteError";
  }
}
