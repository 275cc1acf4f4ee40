/** The first letters of the first two words, upper case; "?" when there is nothing to take. */
export function userInitials(fullName: string | null | undefined, email: string | null | undefined): string {
  const source = (fullName && fullName.trim()) || (email && email.trim()) || "";
  const letters = source
    .split(/\s+/)
    .filter((w) => w !== "")
    .slice(0, 2)
    .map((w) => Array.from(w)[0] ?? "")
    .join("")
    .toUpperCase();
  return letters || "?";
}

/** The name shown beside the initials: the full name, else the e-mail before "@". */
export function userShortName(fullName: string | null | undefined, email: string | null | undefined): string {
  if (fullName && fullName.trim()) return fullName.trim();
  return (email ?? "").split("@")[0] ?? "";
}
