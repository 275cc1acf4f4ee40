import type { HelpArticle, HelpOverride, HelpSearchHit } from "./types";

export type { HelpArticle, HelpBlock, HelpOverride, HelpSearchHit } from "./types";

// The articles are not shipped yet: every lookup answers nothing and every search is empty,
// so the drawer shows its "no guide" text and the palette lists no documentation rows.

/** The article for a page path, or none. */
export function helpArticleForPath(path: string): HelpArticle | undefined {
  void path;
  return undefined;
}

/** Up to `limit` articles for a query, best first. */
export function searchHelp(query: string, limit = 20): HelpSearchHit[] {
  void query;
  void limit;
  return [];
}

/** Operator overrides fetched from the service; kept for when the articles exist. */
export function setHelpOverrides(overrides: readonly HelpOverride[] = []): void {
  void overrides;
}
