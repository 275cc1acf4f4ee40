/**
 * A field of a service answer shown as text whatever shape it came in. A screen renders what the
 * service sends, and an object where a text was expected would take the whole page down; it
 * shows as text instead, and what cannot be text (a function, a symbol) is left out.
 */
export function displayText(value: unknown): string {
  if (value === null || value === undefined) return "";
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean" || typeof value === "bigint") return String(value);
  if (Array.isArray(value)) return value.map(displayText).filter((text) => text !== "").join(", ");
  if (typeof value === "object") {
    try {
      return JSON.stringify(value) ?? "";
    } catch {
      return "";
    }
  }
  return "";
}

/** A list field of an answer as a list: anything else (missing, null, an object) is an empty one. */
export function listOf<T>(value: readonly T[] | null | undefined | unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}
