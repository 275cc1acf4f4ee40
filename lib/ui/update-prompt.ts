export const UPDATE_NOTIFIED_KEY = "lomerp-update-notified";
export const UPDATE_DISMISSED_KEY = "lomerp-update-dismissed";
export const UPDATE_CHECK_DELAY_MS = 4000;

function read(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Unwritable storage counts as nothing stored.
  }
}

export interface UpdatePromptDecision {
  /** Raise the system notification (and remember the version as notified). */
  notify: boolean;
  /** Show the in-page card. */
  showCard: boolean;
}

/** Notified once per version per device; a dismissed version never shows its card again. */
export function decideUpdatePrompt(version: string): UpdatePromptDecision {
  const notify = read(UPDATE_NOTIFIED_KEY) !== version;
  if (notify) write(UPDATE_NOTIFIED_KEY, version);
  return { notify, showCard: read(UPDATE_DISMISSED_KEY) !== version };
}

export function dismissUpdate(version: string): void {
  write(UPDATE_DISMISSED_KEY, version);
}
