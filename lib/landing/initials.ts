/**
 * The landing header's avatar letters: the full name, else the e-mail; two or more words give the
 * first letters of the first two, one word its first two characters; upper case.
 */
export function initialsOf(fullName: string | null | undefined, email: string | null | undefined): string {
  const source = (fullName ?? "").trim() || (email ?? "").trim();
  const words = source.split(/\s+/).filter(Boolean);
  const letters = words.length >= 2 ? Array.from(words[0])[0] + Array.from(words[1])[0] : Array.from(words[0] ?? "").slice(0, 2).join("");
  return letters.toUpperCase();
}
