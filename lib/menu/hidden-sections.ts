export const HIDDEN_MENU_KEY = "lomerp.sidebar.hidden";
export const MENU_PREFS_EVENT = "lomerp-sidebar-prefs-change";

/** The sections a user may hide from the menu on this device. */
export const hideableMenuSections = [
  "Vânzări",
  "Achiziții",
  "Stocuri",
  "Transport",
  "Contabilitate",
  "Resurse umane",
  "Proiecte & Suport",
] as const;

export function parseHiddenMenuLabels(raw: string | null | undefined): string[] {
  if (!raw) return [];
  try {
    const value: unknown = JSON.parse(raw);
    return Array.isArray(value) ? value.filter((v): v is string => typeof v === "string") : [];
  } catch {
    return [];
  }
}

export function loadHiddenMenuLabels(): string[] {
  try {
    return parseHiddenMenuLabels(window.localStorage.getItem(HIDDEN_MENU_KEY));
  } catch {
    return [];
  }
}

export function saveHiddenMenuLabels(labels: readonly string[]): void {
  const distinct = Array.from(new Set(labels));
  try {
    window.localStorage.setItem(HIDDEN_MENU_KEY, JSON.stringify(distinct));
  } catch {
    // Storage full or blocked: the menu keeps its current state.
  }
  window.dispatchEvent(new Event(MENU_PREFS_EVENT));
}
