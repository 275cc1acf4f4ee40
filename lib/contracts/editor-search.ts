import type { Node as PMNode } from "@tiptap/pm/model";

export interface TextRange {
  from: number;
  to: number;
}

/** Lower case one UTF-16 unit at a time, so string offsets stay document offsets. */
function fold(text: string): string {
  let out = "";
  for (const ch of text) {
    const lower = ch.toLowerCase();
    out += lower.length === ch.length ? lower : ch;
  }
  return out;
}

/**
 * Every occurrence of the literal term, ignoring case, as exact document ranges.
 * Matches stay inside one text block; an inline node that is not text counts as a separator.
 */
export function findMatches(doc: PMNode, term: string): TextRange[] {
  const needle = fold(term);
  if (!needle) return [];
  const out: TextRange[] = [];
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    let text = "";
    node.forEach((child) => {
      text += child.isText ? (child.text ?? "") : "\u0000".repeat(child.nodeSize);
    });
    const hay = fold(text);
    for (let at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.length)) {
      out.push({ from: pos + 1 + at, to: pos + 1 + at + needle.length });
    }
    return false;
  });
  return out;
}

/** The index of the match after the current one, wrapping after the last. */
export const nextMatchIndex = (current: number, total: number): number => (total === 0 ? -1 : (current + 1) % total);

/** Equal texts ignoring case, as "Înlocuiește" requires of the selection. */
export const sameTerm = (a: string, b: string): boolean => fold(a) === fold(b);

/**
 * Where a comment's anchor is now: the range at its offset when the text there still
 * matches, else its first occurrence, else none.
 */
export function locateAnchor(doc: PMNode, text: string, offset: number): TextRange | null {
  if (!text) return null;
  const end = offset + text.length;
  if (offset >= 0 && end <= doc.content.size && doc.textBetween(offset, end, " ") === text) return { from: offset, to: end };
  return findMatches(doc, text)[0] ?? null;
}
