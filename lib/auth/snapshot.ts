import { isDesktopShell } from "@/lib/desktop/bridge";
import type { Company, Id, User } from "./types";

export const SESSION_SNAPSHOT_KEY = "lomerp_session_snapshot";

/** The saved session the desktop program starts from when the service cannot be reached. */
export interface SessionSnapshot {
  user: User;
  companies: Company[];
  selectedCompanyId: Id | null;
  /** Milliseconds since the epoch of the last save by a session that held a token. */
  savedAt?: number;
}

export function saveSessionSnapshot(snapshot: SessionSnapshot): void {
  if (!isDesktopShell()) return;
  try {
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify(snapshot));
  } catch {
    // Storage full or unavailable: starting offline simply will not be possible.
  }
}

export function loadSessionSnapshot(): SessionSnapshot | null {
  try {
    const raw = localStorage.getItem(SESSION_SNAPSHOT_KEY);
    if (!raw) return null;
    const parsed = JSON.parse(raw) as Partial<SessionSnapshot> | null;
    if (!parsed || typeof parsed !== "object" || !parsed.user || typeof parsed.user !== "object") return null;
    const savedAt = typeof parsed.savedAt === "number" && Number.isFinite(parsed.savedAt) ? { savedAt: parsed.savedAt } : {};
    return {
      user: parsed.user,
      companies: Array.isArray(parsed.companies) ? parsed.companies : [],
      selectedCompanyId: parsed.selectedCompanyId ?? null,
      ...savedAt,
    };
  } catch {
    return null;
  }
}

export function clearSessionSnapshot(): void {
  try {
    localStorage.removeItem(SESSION_SNAPSHOT_KEY);
  } catch {
    // Nothing to remove when storage is unavailable.
  }
}
