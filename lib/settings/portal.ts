// Rules of the client-portal settings page.

/** What the slug input keeps: lower case, a–z, 0–9 and "-". */
export function sanitizeSlug(typed: string): string {
  return typed.toLowerCase().replace(/[^a-z0-9-]/g, "");
}

/** The public link, or null while no slug is stored. */
export function portalLink(origin: string, storedSlug: string | undefined | null): string | null {
  return storedSlug ? `${origin}/p/${storedSlug}` : null;
}

/** A slug is checked only when typed non-empty and different from the stored one. */
export function slugNeedsCheck(typed: string, stored: string): boolean {
  const slug = typed.trim();
  return slug !== "" && slug !== stored;
}

export type SlugCheck =
  | { state: "idle" }
  | { state: "checking"; slug: string }
  | { state: "done"; slug: string; available: boolean; reason: string }
  | { state: "failed"; slug: string; error?: unknown };

/** Saving waits while a changed slug is being checked and is refused while it is taken. */
export function canSavePortal(typed: string, stored: string, check: SlugCheck, saving: boolean): boolean {
  if (saving) return false;
  if (!slugNeedsCheck(typed, stored)) return true;
  const slug = typed.trim();
  if (check.state === "idle") return false;
  if (check.slug !== slug) return false;
  if (check.state === "checking") return false;
  if (check.state === "done") return check.available;
  // A check that failed said nothing of the slug: saving it would skip the check.
  return false;
}

/** The preview's initial: the first letter of the display name, in upper case. */
export function previewInitial(displayName: string): string {
  return (displayName.trim()[0] ?? "").toUpperCase();
}
