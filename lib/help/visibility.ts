import type { HelpArticle } from "./types";

export interface HelpViewer {
  isPlatformAdmin: boolean;
  /** No company selected: a visitor, who sees every module's articles. */
  hasCompany: boolean;
  /** The company's modules that answered enabled. */
  enabledModules: readonly string[];
}

/** The admin zone only for platform admins; module articles for visitors and companies with the module on. */
export function isHelpArticleVisible(article: HelpArticle, viewer: HelpViewer): boolean {
  if (article.zone === "admin" && !viewer.isPlatformAdmin) return false;
  if (!article.module || !viewer.hasCompany) return true;
  return viewer.enabledModules.includes(article.module);
}

export function visibleHelpArticles(articles: readonly HelpArticle[], viewer: HelpViewer): HelpArticle[] {
  return articles.filter((a) => isHelpArticleVisible(a, viewer));
}

/** The article list grouped by zone, zones in order of first appearance. */
export function helpZones(articles: readonly HelpArticle[]): { zone: string; label: string; articles: HelpArticle[] }[] {
  const zones: { zone: string; label: string; articles: HelpArticle[] }[] = [];
  for (const a of articles) {
    let entry = zones.find((z) => z.zone === a.zone);
    if (!entry) zones.push((entry = { zone: a.zone, label: a.zoneLabel, articles: [] }));
    entry.articles.push(a);
  }
  return zones;
}
