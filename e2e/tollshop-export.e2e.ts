// @vitest-environment jsdom
// The exported shop pages as files: their heads and the three share pictures.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { REPO_ROOT } from "./support/servers";

const OUT = join(REPO_ROOT, "out");
const PRODUCTS = [
  ["bulgaria", "BG"],
  ["romania", "RO"],
  ["trecere-pod", "POD"],
] as const;
const LANGS = ["ro", "en", "de", "hu", "pl", "el", "tr", "sr", "it", "bg"];

function head(path: string): Document {
  return new DOMParser().parseFromString(readFileSync(join(OUT, path, "index.html"), "utf8"), "text/html");
}

const meta = (doc: Document, selector: string) => doc.querySelector(selector)?.getAttribute("content") ?? null;

describe("the exported toll shop", () => {
  it.each(PRODUCTS.flatMap(([slug, code]) => LANGS.map((lang) => [slug, code, lang] as const)))("%s (%s) in %s carries its search metadata", (slug, code, lang) => {
    const path = lang === "ro" ? slug : `${slug}/${lang}`;
    const doc = head(path);
    const page = `https://toll.lom.ro/${path}/`;
    expect(doc.querySelector('link[rel="canonical"]')?.getAttribute("href")).toBe(page);
    const alternates = Object.fromEntries([...doc.querySelectorAll('link[rel="alternate"][hreflang]')].map((l) => [l.getAttribute("hreflang"), l.getAttribute("href")]));
    expect(Object.keys(alternates).sort()).toEqual([...LANGS, "x-default"].sort());
    expect(alternates["x-default"]).toBe(`https://toll.lom.ro/${slug}/en/`);
    expect(meta(doc, 'meta[property="og:url"]')).toBe(page);
    expect(meta(doc, 'meta[property="og:image"]')).toBe(`https://toll.lom.ro/${slug}/opengraph-image`);
    expect(doc.querySelectorAll('meta[property="og:locale:alternate"]')).toHaveLength(9);
    expect(meta(doc, 'meta[name="robots"]')).toBe("index, follow");
    const graph = JSON.parse(doc.querySelector('script[type="application/ld+json"]')!.textContent!)["@graph"] as { "@type": string; offers?: Record<string, unknown> }[];
    expect(graph.map((n) => n["@type"])).toEqual(["WebSite", "BreadcrumbList", "Product", "HowTo", "FAQPage"]);
    const offer = graph[2].offers;
    if (code === "POD") expect(offer).toBeUndefined();
    if (code === "BG") expect(offer).toMatchObject({ "@type": "AggregateOffer", priceCurrency: "EUR", lowPrice: "9.07", highPrice: "96.07", offerCount: 6 });
    expect(doc.querySelector(`div[lang="${lang}"]`)).not.toBeNull();
  });

  it.each(PRODUCTS)("keeps %s's account and confirmation pages out of search engines", (slug) => {
    for (const page of ["cont", "succes"]) expect(meta(head(`${slug}/${page}`), 'meta[name="robots"]')).toBe("noindex, nofollow");
  });

  it.each(PRODUCTS)("draws %s's share picture as a 1200 × 630 PNG", (slug) => {
    const bytes = readFileSync(join(OUT, slug, "opengraph-image"));
    expect(bytes.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))).toBe(true);
    expect([bytes.readUInt32BE(16), bytes.readUInt32BE(20)]).toEqual([1200, 630]);
  });

  it("shows an empty price table for the bridge, and the Romanian approximation on the Bulgarian page", () => {
    expect(head("trecere-pod").querySelectorAll('[data-testid="price-table"] tbody tr')).toHaveLength(0);
    const row = [...head("bulgaria").querySelectorAll('[data-testid="price-table"] tbody tr')].find((r) => r.textContent?.startsWith("7 zile"));
    expect(row?.textContent).toBe("7 zile14.11 EUR (≈ 74 lei)");
    const hu = [...head("bulgaria/hu").querySelectorAll('[data-testid="price-table"] tbody tr')].map((r) => r.textContent);
    expect(hu.some((t) => t?.includes("≈"))).toBe(false);
  });
});
