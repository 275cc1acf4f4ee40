import { adminZone, menuZones, settingsZone } from "@/lib/menu/menu-zones";
import { menuKeywords } from "@/lib/menu/menu-keywords";
import { routeTaglines, zoneTaglines } from "@/lib/menu/taglines";
import type { MenuItem, MenuZone } from "@/lib/menu/types";
import type { CuratedHelpEntry } from "./curated-content";
import { iconByName } from "./icons";
import { helpLinkPattern } from "./markup";
import type { HelpArticle, HelpBlock, HelpOverride, HelpSearchHit } from "./types";
import { ownEntry } from "@/lib/format/own-key";

export type { HelpArticle, HelpBlock, HelpOverride, HelpSearchHit } from "./types";

const EXCERPT_MAX_CHARS = 1200;
const LOCAL_ANSWER_MIN_SCORE = 25;

const NO_OVERRIDES: readonly HelpOverride[] = [];
let overrides: readonly HelpOverride[] = NO_OVERRIDES;
let overrideByRoute = new Map<string, HelpOverride>();
let cached: HelpArticle[] | null = null;
let builtIn: HelpArticle[] | null = null;
// The curated guides are a chunk of their own, too heavy for the help centre's first load:
// `./curated-loaded` sets them, and until then a page may seed the one guide it shows.
let curated: readonly CuratedHelpEntry[] = [];
let curatedLoaded = false;

/** The curated guides the list is built from; a different list drops the cached articles. */
export function setCuratedHelpContent(entries: readonly CuratedHelpEntry[], complete = true): void {
  if (curatedLoaded && !complete) return;
  curatedLoaded = complete;
  if (entries === curated) return;
  curated = entries;
  cached = null;
  builtIn = null;
}

/** Whether every curated guide has arrived. */
export function curatedHelpLoaded(): boolean {
  return curatedLoaded;
}

/** The article slug of a route: "/contabilitate/jurnal-tva" → "contabilitate-jurnal-tva", "/" → "home". */
export function helpSlug(route: string): string {
  return route.replace(/^\/+|\/+$/g, "").replaceAll("/", "-") || "home";
}

interface WalkedItem {
  item: Pick<MenuItem, "label" | "href" | "icon" | "permission" | "comingSoon">;
  zone: MenuZone;
  group?: string;
}

function walkMenu(): WalkedItem[] {
  const out: WalkedItem[] = [];
  for (const zone of [...menuZones, settingsZone, adminZone]) {
    if (zone.href && !zone.items?.length && !zone.groups?.length) {
      out.push({ item: { label: zone.label, href: zone.href, icon: zone.icon }, zone });
    }
    for (const item of zone.items ?? []) out.push({ item, zone });
    for (const group of zone.groups ?? []) for (const item of group.items) out.push({ item, zone, group: group.label });
  }
  return out;
}

function skeletonArticle({ item, zone, group }: WalkedItem): HelpArticle {
  const summary = ownEntry(routeTaglines, item.href) ?? `Secțiunea „${item.label}".`;
  const blocks: HelpBlock[] = [{ type: "lead", text: summary }];
  const tagline = zoneTaglines[zone.slug];
  if (tagline) blocks.push({ type: "paragraph", text: `Face parte din zona **${zone.label}** — ${tagline.toLowerCase()}` });
  blocks.push({
    type: "tip",
    text: `Deschide pagina **${item.label}** din meniu pentru a începe. Ghidul detaliat pas-cu-pas pentru această secțiune este în completare.`,
  });
  const article: HelpArticle = {
    slug: helpSlug(item.href),
    route: item.href,
    zone: zone.slug,
    zoneLabel: zone.label,
    title: item.label,
    summary,
    keywords: [...menuKeywords(item)],
    blocks,
    status: "skeleton",
  };
  if (group) article.group = group;
  const icon = iconByName(item.icon) ?? iconByName(zone.icon);
  if (icon) article.icon = icon;
  if (zone.module) article.module = zone.module;
  if (item.permission) article.permission = item.permission;
  return article;
}

function merge(article: HelpArticle, source: { title?: string; summary?: string; blocks: HelpBlock[] }): HelpArticle {
  return {
    ...article,
    title: source.title ? source.title : article.title,
    summary: source.summary ? source.summary : article.summary,
    blocks: source.blocks,
    status: "complete",
  };
}

function buildArticles(overrideByRoute: ReadonlyMap<string, HelpOverride>): HelpArticle[] {
  const curatedByRoute = new Map(curated.map((entry) => [entry.route, entry]));
  const seen = new Set<string>();
  const articles: HelpArticle[] = [];
  for (const walked of walkMenu()) {
    const { href, comingSoon } = walked.item;
    if (comingSoon || href === "#" || seen.has(href)) continue;
    seen.add(href);
    let article = skeletonArticle(walked);
    const entry = curatedByRoute.get(href);
    if (entry) article = merge(article, entry);
    const override = overrideByRoute.get(href);
    if (override) article = merge(article, override);
    articles.push(article);
  }
  return articles;
}

/** Every article: one per menu route, curated and overridden where those exist. Built once. */
export function listHelpArticles(): HelpArticle[] {
  cached ??= buildArticles(overrideByRoute);
  return cached;
}

/** The articles as shipped, without the operators' overrides: what the editor starts from. */
export function builtInHelpArticles(): HelpArticle[] {
  builtIn ??= buildArticles(new Map());
  return builtIn;
}

const str = (value: unknown): string => (typeof value === "string" ? value : "");
const optional = (value: unknown): string | undefined => (typeof value === "string" && value ? value : undefined);
const rows = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter((r): r is Record<string, unknown> => typeof r === "object" && r !== null) : [];

/** An override's blocks as the renderer and the search expect them; a block of another shape is dropped. */
export function sanitizeHelpBlocks(value: unknown): HelpBlock[] {
  const out: HelpBlock[] = [];
  for (const b of rows(value)) {
    switch (b.type) {
      case "lead":
      case "heading":
      case "paragraph":
      case "tip":
      case "warning":
        out.push({ type: b.type, text: str(b.text) });
        break;
      case "steps":
        out.push({ type: "steps", title: optional(b.title), items: rows(b.items).map((i) => ({ icon: optional(i.icon), text: str(i.text) })) });
        break;
      case "actions":
        out.push({ type: "actions", title: optional(b.title), items: rows(b.items).map((i) => ({ icon: str(i.icon), label: str(i.label), desc: str(i.desc) })) });
        break;
      case "faq":
        out.push({ type: "faq", items: rows(b.items).map((i) => ({ q: str(i.q), a: str(i.a) })) });
        break;
    }
  }
  return out;
}

/** Operator overrides as the service answered them; a different list rebuilds the articles. */
export function setHelpOverrides(list: readonly HelpOverride[] = NO_OVERRIDES): void {
  if (list === overrides) return;
  overrides = list;
  overrideByRoute = new Map();
  for (const entry of list) {
    if (!entry || typeof entry.route !== "string" || !Array.isArray(entry.blocks)) continue;
    overrideByRoute.set(entry.route, {
      route: entry.route,
      title: optional(entry.title),
      summary: optional(entry.summary),
      blocks: sanitizeHelpBlocks(entry.blocks),
    });
  }
  cached = null;
}

export function helpArticleBySlug(slug: string): HelpArticle | undefined {
  return listHelpArticles().find((a) => a.slug === slug);
}

/** The article for a page path: its exact route, else the longest route (other than "/") it starts with. */
export function helpArticleForPath(path: string): HelpArticle | undefined {
  const articles = listHelpArticles();
  const exact = articles.find((a) => a.route === path);
  if (exact) return exact;
  let best: HelpArticle | undefined;
  for (const a of articles) {
    if (a.route !== "/" && path.startsWith(a.route) && (!best || a.route.length > best.route.length)) best = a;
  }
  return best;
}

/** Lower case without diacritics, the form every search compares. */
export function normalizeHelpText(text: string): string {
  return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "");
}

function bodyText(a: HelpArticle): string {
  const parts: string[] = [a.title, a.summary, a.keywords.join(" "), a.zoneLabel];
  for (const block of a.blocks) {
    if ("text" in block && typeof block.text === "string") parts.push(block.text);
    if (block.type === "steps") for (const item of block.items ?? []) parts.push(item.text);
    if (block.type === "actions") for (const item of block.items ?? []) parts.push(`${item.label} ${item.desc}`);
    if (block.type === "faq") for (const item of block.items ?? []) parts.push(`${item.q} ${item.a}`);
  }
  return parts.join(" \n ");
}

/** Scored search over the given articles (the whole list by default); equal scores keep the list's order. */
export function searchHelp(query: string, limit = 20, articles: readonly HelpArticle[] = listHelpArticles()): HelpSearchHit[] {
  const words = normalizeHelpText(query)
    .split(/[^a-z0-9]+/)
    .filter((w) => w.length >= 2);
  if (words.length === 0) return [];
  const hits: HelpSearchHit[] = [];
  for (const article of articles) {
    const title = normalizeHelpText(article.title);
    const summary = normalizeHelpText(article.summary);
    const keywords = normalizeHelpText(article.keywords.join(" "));
    const body = normalizeHelpText(bodyText(article));
    let score = 0;
    for (const word of words) {
      if (title === word) score += 100;
      else if (title.includes(word)) score += 40;
      if (keywords.includes(word)) score += 25;
      if (summary.includes(word)) score += 15;
      else if (body.includes(word)) score += 5;
    }
    if (score > 0) hits.push({ article, score: article.status === "complete" ? score + 3 : score });
  }
  // Array.prototype.sort is stable: equal scores stay in list order.
  return hits.sort((x, y) => y.score - x.score).slice(0, limit);
}

/** Inline markup reduced to its text: bold marks dropped, a link to its label. */
export function stripHelpMarkup(text: string): string {
  return text.replace(/\*\*([^*]+)\*\*/g, "$1").replace(helpLinkPattern(), "$1").replaceAll("**", "");
}

/** The text of an article the assistant reads: title and route, summary, leads, paragraphs, steps and actions. */
export function helpExcerpt(article: HelpArticle): string {
  const lines: string[] = [`# ${article.title} (${article.route})`, article.summary];
  for (const block of article.blocks) {
    if (block.type === "lead" || block.type === "paragraph") lines.push(block.text);
    else if (block.type === "steps") block.items.forEach((item, i) => lines.push(`${i + 1}. ${item.text}`));
    else if (block.type === "actions") block.items.forEach((item) => lines.push(`- ${item.label}: ${item.desc}`));
  }
  return lines.join("\n").replaceAll("**", "").slice(0, EXCERPT_MAX_CHARS);
}

/** The best articles for a question and their excerpts, the assistant's context. */
export function retrieveHelpContext(question: string, count = 3): { articles: HelpArticle[]; excerpts: string[] } {
  const articles = searchHelp(question, count).map((hit) => hit.article);
  return { articles, excerpts: articles.map(helpExcerpt) };
}

export interface HelpLocalAnswer {
  answer: string;
  article: HelpArticle;
  action: { label: string; href: string };
}

/** An answer taken from the guide alone: only from a complete article that matches well enough. */
export function answerFromHelp(question: string, articles?: readonly HelpArticle[]): HelpLocalAnswer | undefined {
  const [best] = searchHelp(question, 1, articles);
  if (!best || best.article.status !== "complete" || best.score < LOCAL_ANSWER_MIN_SCORE) return undefined;
  const { article } = best;
  const parts: string[] = [];
  const lead = article.blocks.find((b) => b.type === "lead");
  if (lead) parts.push(stripHelpMarkup(lead.text));
  const steps = article.blocks.find((b) => b.type === "steps");
  if (steps) parts.push(steps.items.map((item, i) => `${i + 1}. ${stripHelpMarkup(item.text)}`).join("\n"));
  return {
    answer: parts.length ? parts.join("\n\n") : article.summary,
    article,
    action: { label: `Deschide ${article.title}`, href: article.route },
  };
}

export function helpArticleStats(): { total: number; complete: number } {
  const articles = listHelpArticles();
  return { total: articles.length, complete: articles.filter((a) => a.status === "complete").length };
}

/** The routes the help centre's home shows first. */
export const popularHelpRoutes = ["/dashboard", "/facturi", "/e-factura", "/clienti", "/contracte", "/nir"] as const;
