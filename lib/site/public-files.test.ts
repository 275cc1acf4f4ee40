import { describe, expect, it } from "vitest";
import { listHelpArticles } from "@/lib/help/help-model";
import { robotsTollTxt, robotsTxt, sitemapTollXml, sitemapXml } from "./public-files";
import "@/lib/help/curated-loaded";

const ORIGIN = "https://site.test";

function parse(xml: string) {
  const doc = new DOMParser().parseFromString(xml, "application/xml");
  expect(doc.getElementsByTagName("parsererror")).toHaveLength(0);
  return [...doc.getElementsByTagName("url")].map((url) => ({
    loc: url.getElementsByTagName("loc")[0].textContent,
    changefreq: url.getElementsByTagName("changefreq")[0].textContent,
    priority: url.getElementsByTagName("priority")[0].textContent,
    alternates: [...url.getElementsByTagNameNS("http://www.w3.org/1999/xhtml", "link")].map((l) => [l.getAttribute("hreflang"), l.getAttribute("href")]),
  }));
}

describe("sitemaps", () => {
  it("lists the public pages, then every help article outside the admin zone with its priority", () => {
    const urls = parse(sitemapXml(ORIGIN, listHelpArticles()));
    expect(urls).toHaveLength(124);
    expect(urls.slice(0, 5).map((u) => [u.loc, u.changefreq, u.priority])).toEqual([
      [`${ORIGIN}/`, "weekly", "1"],
      [`${ORIGIN}/ajutor`, "weekly", "0.9"],
      [`${ORIGIN}/confidentialitate`, "yearly", "0.3"],
      [`${ORIGIN}/termeni`, "yearly", "0.3"],
      [`${ORIGIN}/support`, "yearly", "0.3"],
    ]);
    const articles = listHelpArticles().filter((a) => a.zone !== "admin");
    expect(urls.slice(5).map((u) => [u.loc, u.priority])).toEqual(
      articles.map((a) => [`${ORIGIN}/ajutor/${a.slug}`, a.status === "complete" ? "0.7" : "0.4"]),
    );
    expect(urls.some((u) => u.loc?.includes("/ajutor/admin-"))).toBe(false);
    const skeleton = { ...articles[0], status: "skeleton" as const };
    expect(parse(sitemapXml(ORIGIN, [skeleton])).at(-1)?.priority).toBe("0.4");
  });

  it("lists every toll shop page in every language, each with eleven alternates", () => {
    const urls = parse(sitemapTollXml(ORIGIN));
    expect(urls).toHaveLength(30);
    expect(urls.slice(0, 3).map((u) => [u.loc, u.priority])).toEqual([
      [`${ORIGIN}/bulgaria`, "1.0"],
      [`${ORIGIN}/bulgaria/en`, "0.8"],
      [`${ORIGIN}/bulgaria/de`, "0.8"],
    ]);
    expect(urls.map((u) => u.loc?.split("/")[3]).filter((v, i, all) => all.indexOf(v) === i)).toEqual(["bulgaria", "romania", "trecere-pod"]);
    for (const u of urls) {
      expect(u.changefreq).toBe("weekly");
      expect(u.alternates).toHaveLength(11);
    }
    expect(urls[12].alternates).toContainEqual(["x-default", `${ORIGIN}/romania/en`]);
    expect(urls[12].alternates[0]).toEqual(["ro", `${ORIGIN}/romania`]);
  });
});

describe("robots files", () => {
  it("keep the signed-in areas out of the index and point at the sitemap", () => {
    const lines = robotsTxt(ORIGIN).split("\n");
    expect(lines.slice(0, 4)).toEqual(["User-Agent: *", "Allow: /", "Allow: /ajutor", "Disallow: /api/"]);
    expect(lines.filter((l) => l.startsWith("Disallow: "))).toHaveLength(25);
    expect(lines.slice(-4)).toEqual(["", `Host: ${ORIGIN}`, `Sitemap: ${ORIGIN}/sitemap.xml`, ""]);
  });

  it("keep the toll shop's transactional pages out of the index", () => {
    expect(robotsTollTxt(ORIGIN).split("\n")).toEqual([
      "User-agent: *",
      "Allow: /",
      "",
      "# Pagini tranzacționale, fără valoare în index (și cu token în URL).",
      "Disallow: /*/succes",
      "Disallow: /*/cont",
      "",
      `Sitemap: ${ORIGIN}/sitemap.xml`,
      "",
    ]);
  });
});
