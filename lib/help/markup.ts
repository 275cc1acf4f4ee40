import { safeInternalTarget } from "@/lib/auth/safe-next";

export type HelpMarkupPart =
  | { kind: "text"; text: string }
  | { kind: "bold"; text: string }
  | { kind: "link"; label: string; href: string; external: boolean };

// A link's target may hold one level of parentheses, as addresses often do: "(…(…)…)".
const LINK = String.raw`\[([^\]]+)\]\(((?:[^()]|\([^()]*\))+)\)`;
const PATTERN = new RegExp(String.raw`\*\*([^*]+)\*\*|` + LINK, "g");

/** The [label](target) links of a help text; the label is group 1, the target group 2. */
export const helpLinkPattern = (): RegExp => new RegExp(LINK, "g");
const OUTSIDE_SCHEMES = new Set(["http:", "https:", "mailto:"]);

/**
 * Where a help link may lead. The texts come from the operators' overrides, so only a page of this
 * client or an http(s)/mailto address becomes a link; anything else (javascript:, data:) stays text.
 */
export function helpLinkTarget(target: string, origin?: string): { href: string; external: boolean } | null {
  const trimmed = target.trim();
  if (trimmed.startsWith("/")) {
    const own = safeInternalTarget(trimmed, origin, "");
    return own ? { href: own, external: false } : null;
  }
  try {
    const url = new URL(trimmed);
    return OUTSIDE_SCHEMES.has(url.protocol) ? { href: url.href, external: true } : null;
  } catch {
    return null;
  }
}

/** Inline markup, left to right: **bold** and [label](target). */
export function parseHelpMarkup(text: string, origin?: string): HelpMarkupPart[] {
  const parts: HelpMarkupPart[] = [];
  const push = (piece: string) => {
    if (!piece) return;
    const last = parts.at(-1);
    if (last?.kind === "text") last.text += piece;
    else parts.push({ kind: "text", text: piece });
  };
  let last = 0;
  for (const m of text.matchAll(PATTERN)) {
    push(text.slice(last, m.index));
    if (m[1] !== undefined) parts.push({ kind: "bold", text: m[1] });
    else {
      const target = helpLinkTarget(m[3], origin);
      if (target) parts.push({ kind: "link", label: m[2], ...target });
      else push(m[2]);
    }
    last = m.index + m[0].length;
  }
  push(text.slice(last));
  return parts;
}
