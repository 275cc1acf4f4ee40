import { diffLines } from "diff";

export type DiffLineKind = "same" | "removed" | "added" | "pad";

export interface DiffLine {
  kind: DiffLineKind;
  text: string;
}

/** A piece's lines: split at line breaks, dropping only a final empty segment. */
function pieceLines(value: string): string[] {
  const lines = value.split("\n");
  if (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  return lines;
}

/**
 * The two columns of a comparison: unchanged lines on both sides, removed ones only on
 * the left, added ones only on the right; the shorter column is padded at its end.
 */
export function versionDiffColumns(left: string, right: string): { left: DiffLine[]; right: DiffLine[] } {
  const l: DiffLine[] = [];
  const r: DiffLine[] = [];
  for (const part of diffLines(left, right)) {
    const lines = pieceLines(part.value);
    if (part.added) r.push(...lines.map((text) => ({ kind: "added" as const, text })));
    else if (part.removed) l.push(...lines.map((text) => ({ kind: "removed" as const, text })));
    else {
      l.push(...lines.map((text) => ({ kind: "same" as const, text })));
      r.push(...lines.map((text) => ({ kind: "same" as const, text })));
    }
  }
  while (l.length < r.length) l.push({ kind: "pad", text: "" });
  while (r.length < l.length) r.push({ kind: "pad", text: "" });
  return { left: l, right: r };
}
