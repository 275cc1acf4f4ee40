export type HelpBlock =
  | { type: "lead"; text: string }
  | { type: "heading"; text: string }
  | { type: "paragraph"; text: string }
  | { type: "steps"; title?: string; items: { icon?: string; text: string }[] }
  | { type: "actions"; title?: string; items: { icon: string; label: string; desc: string }[] }
  | { type: "tip"; text: string }
  | { type: "warning"; text: string }
  | { type: "faq"; items: { q: string; a: string }[] };

export interface HelpArticle {
  slug: string;
  route: string;
  zone: string;
  zoneLabel: string;
  group?: string;
  title: string;
  icon?: string;
  summary: string;
  keywords: string[];
  blocks: HelpBlock[];
  status: "complete" | "skeleton";
  module?: string;
  permission?: string;
}

export interface HelpOverride {
  route: string;
  title?: string;
  summary?: string;
  blocks: HelpBlock[];
}

export interface HelpSearchHit {
  article: HelpArticle;
  score: number;
}
