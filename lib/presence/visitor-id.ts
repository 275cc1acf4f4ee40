export const VISITOR_ID_KEY = "lom_vid";

function newVisitorId(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return `v-${Date.now()}-${Math.floor(Math.random() * 1e9)}`;
}

/** This device's visitor id, made on first use; without working local storage, a throwaway one. */
export function visitorId(): string {
  try {
    const stored = localStorage.getItem(VISITOR_ID_KEY);
    if (stored) return stored;
    const created = newVisitorId();
    localStorage.setItem(VISITOR_ID_KEY, created);
    return created;
  } catch {
    return `v-${Date.now()}`;
  }
}
