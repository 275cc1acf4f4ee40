// Writes that carry secrets are never kept in the outbox: the browser database
// is not a place for passwords, tokens or keys. Each API call that sends one says so
// (`carriesSecret`); the field names below are the fallback for a call that says nothing.

const SECRET_WORDS = new Set([
  "password", "passwords", "passwd", "passphrase", "pass", "pwd", "parola", "parole",
  "secret", "secrets", "token", "tokens", "key", "keys", "apikey", "pin", "cheie", "chei",
]);
/** Two words that make one secret ("cod_acces", "codPin"). */
const SECRET_PAIRS = new Set(["cod acces", "cod pin"]);

function words(fieldName: string): string[] {
  return fieldName
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .toLowerCase()
    .split(/[^a-z0-9]+/)
    .filter(Boolean);
}

/** Whether a field's name says it holds a credential, in English or Romanian ("parola", "apiKey", "cod_acces"). */
export function isSecretFieldName(fieldName: string): boolean {
  const parts = words(fieldName);
  return parts.some((word, i) => SECRET_WORDS.has(word) || (i > 0 && SECRET_PAIRS.has(`${parts[i - 1]} ${word}`)));
}

/** True when a field named like "password", "new_password", "clientSecret" or "api_key" appears anywhere in the body. */
export function carriesSecrets(body: unknown, depth = 0): boolean {
  if (body === null || typeof body !== "object" || depth > 8) return false;
  if (Array.isArray(body)) return body.some((item) => carriesSecrets(item, depth + 1));
  for (const [field, value] of Object.entries(body as Record<string, unknown>)) {
    if (isSecretFieldName(field)) return true;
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
  carriesSecret?: boolean;
}

/** Whether the write holds a secret: by its own word first, by its fields' names when it says nothing. */
export function holdsSecret(body: unknown, hints: QueueHints = {}): boolean {
  return hints.carriesSecret ?? carriesSecrets(body);
}

/**
 * Whether a write may wait in the outbox for the network. Every API call says which it is: a write
 * whose screen tells the user it waits (the queued text) says `queueOffline: true`; a call whose
 * answer the screen uses at once (a link or a token it opens, a number or a result it shows) says
 * `queueOffline: false` or, when it only asks, `changesData: false`. Queued, such a call would get a
 * provisional answer drawn as if the service had said it, and the real one would arrive later with
 * nobody waiting for it. So it fails at once, as does a write that holds a secret.
 */
export function mayQueueOffline(path: string, body: unknown, hints: QueueHints = {}): boolean {
  if (hints.changesData === false || hints.queueOffline === false) return false;
  return !isAuthPath(path) && !holdsSecret(body, hints);
}

/** What a write says that could not leave and that the device does not keep for later. */
export function unsentWriteText(what: string): string {
  return `${what.charAt(0).toUpperCase()}${what.slice(1)} nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua.`;
}

/**
 * A write with device storage on that found no service and was not queued: it holds a secret or a
 * file, or its answer is wanted now. `what` names it in the text ("modificarea", "cererea").
 */
export class UnsentWriteError extends Error {
  constructor(what = "modificarea") {
    super(unsentWriteText(what));
    this.name = "UnsentWriteError";
  }
}
