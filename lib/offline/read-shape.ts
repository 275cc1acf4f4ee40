/**
 * A value a queued write sends, in the type its read holds the field in. A form sends a decimal
 * as a number where the service reads it back as text ("1500.00"), or the other way round; laid
 * over the read as sent, the field would change type, and the next form filled from it (which
 * trims or parses its text) would fail before its write could be queued.
 */
export function inReadType(read: unknown, sent: unknown): unknown {
  if (typeof read === "string" && typeof sent === "number" && Number.isFinite(sent)) return String(sent);
  if (typeof read === "number" && typeof sent === "string" && sent.trim() !== "") {
    const n = Number(sent);
    if (Number.isFinite(n)) return n;
  }
  return sent;
}
