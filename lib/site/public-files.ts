import type { HelpArticle } from "@/lib/help/types";
import { tollLocaleList, tollPageHref } from "@/lib/vignette/toll-locales";

const ROBOTS_DISALLOW = [
  "/api/", "/dashboard", "/setari", "/utilizatori", "/integrari", "/admin", "/clienti", "/vanzari", "/achizitii", "/stocuri",
  "/contabilitate", "/hr", "/plati", "/productie", "/transport", "/etransport", "/contracteditor", "/login", "/register",
  "/reset-password", "/portal/", "/portal-client/", "/c/", "/o/", "/factura/",
];

/** The toll shops in the order their sitemap lists them. */
const TOLL_SHOP_PATHS = ["bulgaria", "romania", "trecere-pod"];

export function robotsTxt(origin: string): string {
  return [
    "User-Agent: *",
    "Allow: /",
    "Allow: /ajutor",
    ...ROBOTS_DISALLOW.map((path) => `Disallow: ${path}`),
    "",
    `Host: ${origin}`,
    `Sitemap: ${origin}/sitemap.xml`,
    "",
  ].join("\n");
}

export function robotsTollTxt(origin: string): string {
  return [
    "User-agent: *",
    "Allow: /",
    "",
    "# Pagini tranzacționale, fără valoare în index (și cu token în URL).",
    "Disallow: /*/succes",
    "Disallow: /*/cont",
    "",
    `Sitemap: ${origin}/sitemap.xml`,
    "",
  ].join("\n");
}

function xmlEscape(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

interface SitemapEntry {
  loc: string;
  changefreq: string;
  priority: string;
  alternates?: { hreflang: string; href: string }[];
}

function urlset(entries: SitemapEntry[], withAlternates: boolean): string {
  const ns = withAlternates
    ? 'xmlns="http://www.sitemaps.org/schemas/sitemap/0.9" xmlns:xhtml="http://www.w3.org/1999/xhtml"'
    : 'xmlns="http://www.sitemaps.org/schemas/sitemap/0.9"';
  const body = entries.map((e) => {
    const alternates = (e.alternates ?? []).map(
      (a) => `\n    <xhtml:link rel="alternate" hreflang="${xmlEscape(a.hreflang)}" href="${xmlEscape(a.href)}"/>`,
    );
    return `  <url>\n    <loc>${xmlEscape(e.loc)}</loc>${alternates.join("")}\n    <changefreq>${e.changefreq}</changefreq>\n    <priority>${e.priority}</priority>\n  </url>`;
  });
  return `<?xml version="1.0" encoding="UTF-8"?>\n<urlset ${ns}>\n${body.join("\n")}\n</urlset>\n`;
}

/** The public site's pages and every help article outside the admin zone, in the article list's order. */
export function sitemapXml(origin: string, articles: readonly HelpArticle[]): string {
  const entries: SitemapEntry[] = [
    { loc: `${origin}/`, changefreq: "weekly", priority: "1" },
    { loc: `${origin}/ajutor`, changefreq: "weekly", priority: "0.9" },
    ...["/confidentialitate", "/termeni", "/support"].map((path) => ({ loc: origin + path, changefreq: "yearly", priority: "0.3" })),
    ...articles
      .filter((a) => a.zone !== "admin")
      .map((a) => ({ loc: `${origin}/ajutor/${a.slug}`, changefreq: "monthly", priority: a.status === "complete" ? "0.7" : "0.4" })),
  ];
  return urlset(entries, false);
}

/** Every toll shop page in every language, each listing the shop's eleven alternates. */
export function sitemapTollXml(origin: string): string {
  const entries: SitemapEntry[] = [];
  for (const slug of TOLL_SHOP_PATHS) {
    const alternates = [
      ...tollLocaleList.map((l) => ({ hreflang: l.hreflang, href: origin + tollPageHref(l.code, slug) })),
      { hreflang: "x-default", href: origin + tollPageHref("en", slug) },
    ];
    for (const l of tollLocaleList) {
      entries.push({ loc: origin + tollPageHref(l.code, slug), changefreq: "weekly", priority: l.code === "ro" ? "1.0" : "0.8", alternates });
    }
  }
  return urlset(entries, true);
}
