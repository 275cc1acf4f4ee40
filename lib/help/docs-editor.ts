import type { HelpArticle, HelpBlock, HelpOverride } from "./types";

export type HelpBlockKind = HelpBlock["type"];

/** The block kinds the editor offers, with the empty block "add" creates. */
export const docBlockKinds: { kind: HelpBlockKind; label: string; create: () => HelpBlock }[] = [
  { kind: "lead", label: "Intro", create: () => ({ type: "lead", text: "" }) },
  { kind: "heading", label: "Titlu secțiune", create: () => ({ type: "heading", text: "" }) },
  { kind: "paragraph", label: "Paragraf", create: () => ({ type: "paragraph", text: "" }) },
  { kind: "steps", label: "Pași", create: () => ({ type: "steps", items: [{ text: "" }] }) },
  // A new action row has no icon yet; it renders with the default one until a name is typed.
  { kind: "actions", label: "Acțiuni (butoane)", create: () => ({ type: "actions", items: [{ label: "", desc: "" } as { icon: string; label: string; desc: string }] }) },
  { kind: "tip", label: "Sfat", create: () => ({ type: "tip", text: "" }) },
  { kind: "warning", label: "Avertisment", create: () => ({ type: "warning", text: "" }) },
  { kind: "faq", label: "Întrebări frecvente", create: () => ({ type: "faq", items: [{ q: "", a: "" }] }) },
];

export function docBlockLabel(kind: string): string {
  return docBlockKinds.find((k) => k.kind === kind)?.label ?? kind;
}

/** The list with one block moved by `delta`; a move past either end changes nothing. */
export function moveBlock<T>(list: readonly T[], index: number, delta: -1 | 1): T[] {
  const target = index + delta;
  if (index < 0 || index >= list.length || target < 0 || target >= list.length) return [...list];
  const next = [...list];
  [next[index], next[target]] = [next[target], next[index]];
  return next;
}

export function removeAt<T>(list: readonly T[], index: number): T[] {
  return list.filter((_, i) => i !== index);
}

export interface DocDraft {
  title: string;
  summary: string;
  blocks: HelpBlock[];
}

/**
 * What the editor opens with: the override's title and summary when one exists, and its blocks
 * only when it has some; else the built-in article.
 */
export function openDocDraft(article: HelpArticle, override: HelpOverride | undefined): DocDraft {
  if (!override) return { title: article.title, summary: article.summary, blocks: structuredClone(article.blocks) };
  return {
    title: override.title ?? "",
    summary: override.summary ?? "",
    blocks: structuredClone(override.blocks?.length ? override.blocks : article.blocks),
  };
}

/** The built-in articles whose title or route holds the text, case-insensitively. */
export function filterDocArticles(articles: readonly HelpArticle[], text: string): HelpArticle[] {
  const needle = text.trim().toLowerCase();
  if (!needle) return [...articles];
  return articles.filter((a) => a.title.toLowerCase().includes(needle) || a.route.toLowerCase().includes(needle));
}
