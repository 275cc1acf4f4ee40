const seen = new Set<string>();

/**
 * True the first time a key is asked for in this page's life. A return from an outside party
 * must be acted on once even when the screen mounts twice (StrictMode, or the query cache
 * being rebuilt once a stored session is read back).
 */
export function firstTimeThisPage(key: string): boolean {
  if (seen.has(key)) return false;
  seen.add(key);
  return true;
}
