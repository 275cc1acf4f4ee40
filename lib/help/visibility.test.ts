import { describe, expect, it } from "vitest";
import { listHelpArticles, searchHelp } from "./help-model";
import { helpArticleJsonLd, jsonLdScript } from "./page-head";
import { helpZones, visibleHelpArticles, type HelpViewer } from "./visibility";
import "@/lib/help/curated-loaded";

const all = listHelpArticles();
const count = (viewer: HelpViewer, pick: (zone: string, module?: string) => boolean) =>
  visibleHelpArticles(all, viewer).filter((a) => pick(a.zone, a.module)).length;

describe("which articles a reader sees", () => {
  it.each<[string, HelpViewer, number, number, number]>([
    ["a visitor", { isPlatformAdmin: false, hasCompany: false, enabledModules: [] }, 0, 27, 10],
    ["a company without transport", { isPlatformAdmin: false, hasCompany: true, enabledModules: ["agricultura"] }, 0, 0, 10],
    ["a company with neither module", { isPlatformAdmin: false, hasCompany: true, enabledModules: [] }, 0, 0, 0],
    ["a platform admin", { isPlatformAdmin: true, hasCompany: true, enabledModules: ["transport", "agricultura"] }, 10, 27, 10],
  ])("%s", (_, viewer, admin, transport, agri) => {
    expect(count(viewer, (zone) => zone === "admin")).toBe(admin);
    expect(count(viewer, (_zone, module) => module === "transport")).toBe(transport);
    expect(count(viewer, (_zone, module) => module === "agricultura")).toBe(agri);
  });

  it("hides a module's articles from the search of a company without it", () => {
    const viewer = { isPlatformAdmin: false, hasCompany: true, enabledModules: [] };
    const visible = new Set(visibleHelpArticles(all, viewer).map((a) => a.slug));
    expect(searchHelp("tahograf").some((h) => visible.has(h.article.slug))).toBe(false);
    expect(searchHelp("tahograf").length).toBeGreaterThan(0);
  });

  it("groups by zone in order of first appearance", () => {
    expect(helpZones(all).slice(0, 3).map((z) => z.zone)).toEqual(["dashboard", "agenda", "sales"]);
  });
});

describe("an article page's structured data", () => {
  it("is a TechArticle and a FAQPage with the markup stripped from the answers", () => {
    const article = all.find((a) => a.route === "/facturi")!;
    const data = JSON.parse(jsonLdScript(helpArticleJsonLd(article, "https://site.test"))) as { "@graph": Record<string, unknown>[] };
    expect(data["@graph"][0]).toEqual({
      "@type": "TechArticle",
      headline: article.title,
      description: article.summary,
      inLanguage: "ro-RO",
      url: "https://site.test/ajutor/facturi",
      isPartOf: { "@type": "WebSite", name: "LOM", url: "https://site.test" },
    });
    const faq = data["@graph"][1] as { mainEntity: { name: string; acceptedAnswer: { text: string } }[] };
    expect(faq["@type" as never]).toBe("FAQPage");
    expect(faq.mainEntity.every((q) => !q.acceptedAnswer.text.includes("**") && !q.acceptedAnswer.text.includes("]("))).toBe(true);
  });

  it("has no FAQPage without questions and cannot close its script element", () => {
    const skeleton = all.find((a) => a.status === "skeleton")!;
    expect(helpArticleJsonLd(skeleton, "x")["@graph"]).toHaveLength(1);
    expect(jsonLdScript({ t: "</script><script>" })).not.toContain("</script>");
  });
});
