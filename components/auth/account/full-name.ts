/** The profile dialog shows the full name as "Nume" (the first word) and "Prenume" (the rest). */
export function splitFullName(fullName: string | null | undefined): { nume: string; prenume: string } {
  const trimmed = (fullName ?? "").trim();
  const match = /\s+/.exec(trimmed);
  if (!match) return { nume: trimmed, prenume: "" };
  return { nume: trimmed.slice(0, match.index), prenume: trimmed.slice(match.index + match[0].length) };
}

/** Joins the trimmed non-empty parts with one space. */
export function joinFullName(nume: string, prenume: string): string {
  return [nume.trim(), prenume.trim()].filter((part) => part !== "").join(" ");
}
