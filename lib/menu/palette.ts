import { menuKeywords } from "./menu-keywords";
import type { FlatMenuEntry } from "./types";
import type { QuickAction } from "./quick-actions";

export const PALETTE_ROW_LIMIT = 40;
export const SERVER_SEARCH_MIN = 2;
export const HELP_SEARCH_MIN = 2;
export const ASSISTANT_MIN = 3;
export const HELP_RESULT_COUNT = 5;
export const SEARCH_DEBOUNCE_MS = 180;

export type PaletteSection = "Acțiuni rapide" | "Navigare" | "Rezultate" | "Documentație" | "Asistent AI";

export interface PaletteRow {
  id: string;
  section: PaletteSection;
  label: string;
  sublabel?: string;
  /** "" for the assistant row, which hands the query over instead of navigating. */
  href: string;
  kind: "action" | "nav" | "result" | "doc" | "assistant";
  entry?: FlatMenuEntry | QuickAction;
}

export interface SearchHit {
  label: string;
  type?: string;
  sublabel?: string;
  href: string;
}

export interface HelpHit {
  title: string;
  summary: string;
  slug: string;
}

function matcher(query: string) {
  const q = query.toLowerCase();
  return (...texts: (string | undefined)[]) => q === "" || texts.some((t) => t !== undefined && t.toLowerCase().includes(q));
}

export function shouldSearchServer(query: string): boolean {
  return query.trim().length >= SERVER_SEARCH_MIN;
}

export function buildPaletteRows(input: {
  query: string;
  quickActions: readonly QuickAction[];
  navigation: readonly FlatMenuEntry[];
  searchHits?: readonly SearchHit[];
  helpHits?: readonly HelpHit[];
}): PaletteRow[] {
  const trimmed = input.query.trim();
  const matches = matcher(trimmed);
  const rows: PaletteRow[] = [];

  input.quickActions.forEach((a, i) => {
    if (matches(a.label, ...a.keywords)) {
      rows.push({ id: `action-${i}`, section: "Acțiuni rapide", label: a.label, href: a.href, kind: "action", entry: a });
    }
  });

  input.navigation.forEach((e, i) => {
    if (e.comingSoon) return;
    if (!matches(e.label, e.zoneLabel, ...menuKeywords(e))) return;
    const sublabel = e.groupLabel ? `${e.zoneLabel} · ${e.groupLabel}` : e.zoneLabel;
    rows.push({ id: `nav-${i}`, section: "Navigare", label: e.label, sublabel, href: e.href, kind: "nav", entry: e });
  });

  if (trimmed.length >= SERVER_SEARCH_MIN) {
    (input.searchHits ?? []).forEach((h, i) => {
      const sublabel = [h.type, h.sublabel].filter((t) => t !== undefined && t !== "").join(" · ");
      rows.push({ id: `result-${i}`, section: "Rezultate", label: h.label, sublabel, href: h.href, kind: "result" });
    });
  }

  if (trimmed.length >= HELP_SEARCH_MIN) {
    (input.helpHits ?? []).slice(0, HELP_RESULT_COUNT).forEach((h) => {
      rows.push({ id: `doc-${h.slug}`, section: "Documentație", label: h.title, sublabel: h.summary, href: `/ajutor/${h.slug}`, kind: "doc" });
    });
  }

  if (trimmed.length >= ASSISTANT_MIN) {
    rows.push({
      id: "assistant",
      section: "Asistent AI",
      label: `Întreabă AI: „${trimmed}”`,
      sublabel: "Cum se face ceva în soft",
      href: "",
      kind: "assistant",
    });
  }

  return rows.slice(0, PALETTE_ROW_LIMIT);
}

/** Rows that lead somewhere; "#" and "" never navigate. */
export function isNavigable(row: PaletteRow): boolean {
  return row.href !== "" && row.href !== "#";
}

export function moveSelection(current: number, delta: number, count: number): number {
  if (count === 0) return 0;
  return Math.min(count - 1, Math.max(0, current + delta));
}
