import { afterEach, describe, expect, it, vi } from "vitest";
import {
  answerFromHelp,
  helpArticleBySlug,
  helpArticleForPath,
  helpArticleStats,
  helpExcerpt,
  helpSlug,
  listHelpArticles,
  normalizeHelpText,
  searchHelp,
  setHelpOverrides,
  type HelpArticle,
} from "./help-model";
import { helpIconNames, iconByName, resolveIcon } from "./icons";
import { routeTaglines } from "@/lib/menu/taglines";
import { curatedHelpContent } from "./curated-content";
import { Receipt } from "lucide-react";
import * as IconSet from "./icon-set";
import "@/lib/help/curated-loaded";

afterEach(() => setHelpOverrides());

function article(fields: Partial<HelpArticle> & Pick<HelpArticle, "route" | "title">): HelpArticle {
  return {
    slug: helpSlug(fields.route),
    zone: "sales",
    zoneLabel: "Vânzări",
    summary: "",
    keywords: [],
    blocks: [],
    status: "skeleton",
    ...fields,
  };
}

describe("slugs and paths", () => {
  it.each([
    ["/contabilitate/jurnal-tva", "contabilitate-jurnal-tva"],
    ["/facturi", "facturi"],
    ["/transport/expeditii/pick-pack/", "transport-expeditii-pick-pack"],
    ["/", "home"],
  ])("%s → %s", (route, slug) => expect(helpSlug(route)).toBe(slug));

  it.each([
    ["/facturi", "/facturi"],
    ["/facturi/123", "/facturi"],
    ["/hr/concedii-medicale/4", "/hr/concedii-medicale"],
    ["/platix", "/plati"],
    ["/produse-servicii/sgr/x", "/produse-servicii/sgr"],
    ["/", undefined],
    ["/nu-exista", undefined],
  ])("the path %s finds %s", (path, route) => expect(helpArticleForPath(path)?.route).toBe(route));

  it("finds an article by its slug", () => {
    expect(helpArticleBySlug("contabilitate-jurnal-tva")?.route).toBe("/contabilitate/jurnal-tva");
    expect(helpArticleBySlug("nimic")).toBeUndefined();
  });
});

describe("the real article list", () => {
  const articles = listHelpArticles();

  it("has one article per menu route, the admin zone included", () => {
    expect(articles).toHaveLength(129);
    expect(articles.filter((a) => a.zone === "admin")).toHaveLength(10);
    expect(new Set(articles.map((a) => a.route)).size).toBe(articles.length);
    expect(new Set(articles.map((a) => a.slug)).size).toBe(articles.length);
  });

  it("gives every article an icon the registry knows", () => {
    expect(helpIconNames).toHaveLength(117);
    expect(Object.keys(IconSet).sort()).toEqual([...helpIconNames].sort());
    for (const a of articles) expect(helpIconNames).toContain(a.icon);
  });

  it("walks sections in menu order, a section with its own path and no items being one article", () => {
    expect(articles[0]).toMatchObject({ route: "/dashboard", zone: "dashboard", zoneLabel: "Tablou de bord" });
    expect(articles[1]).toMatchObject({ route: "/agenda", zone: "agenda" });
    expect(articles.some((a) => a.route === "/transport/dashboard")).toBe(false);
    expect(articles.find((a) => a.route === "/transport/curse")).toMatchObject({ group: "Operațional", module: "transport" });
    expect(articles.at(-1)?.route).toBe("/admin/sync");
  });

  it("skips coming-soon entries and paths already seen", () => {
    expect(articles.filter((a) => a.route === "/plati")).toHaveLength(1);
    expect(articles.find((a) => a.route === "/plati")?.zone).toBe("sales");
    expect(articles.some((a) => a.title === "Calitate" || a.route === "#")).toBe(false);
  });

  it("builds the skeleton exactly", () => {
    const skeleton = articles.find((a) => a.route === "/admin/sync")!;
    expect(skeleton.status).toBe("skeleton");
    expect(skeleton.summary).toBe(routeTaglines["/admin/sync"]);
    expect(skeleton.blocks).toEqual([
      { type: "lead", text: skeleton.summary },
      { type: "paragraph", text: "Face parte din zona **Admin** — administrarea platformei." },
      {
        type: "tip",
        text: "Deschide pagina **Sincronizare** din meniu pentru a începe. Ghidul detaliat pas-cu-pas pentru această secțiune este în completare.",
      },
    ]);
    expect(articles.find((a) => a.route === "/hr/pontaj")?.permission).toBe("hr:admin");
    expect(articles.find((a) => a.route === "/facturi")?.permission).toBeUndefined();
    expect(articles.find((a) => a.route === "/proiecte")?.permission).toBe("proiecte:view");
  });

  it("has a curated guide for every menu route whose screen is built, and none for a route the menu lacks", () => {
    const curatedRoutes = curatedHelpContent.map((entry) => entry.route);
    expect(new Set(curatedRoutes).size).toBe(curatedRoutes.length);
    expect(curatedRoutes.filter((route) => !articles.some((a) => a.route === route))).toEqual([]);
    expect(articles.filter((a) => a.status === "skeleton").map((a) => a.route)).toEqual(["/admin/sync"]);
    expect(curatedHelpContent).toHaveLength(128);
  });

  it("writes every curated guide with a lead first and markup that parses", () => {
    for (const entry of curatedHelpContent) {
      expect(entry.blocks[0]?.type, entry.route).toBe("lead");
      for (const block of entry.blocks) {
        const texts = "text" in block ? [block.text] : [];
        if (block.type === "steps") texts.push(...block.items.map((i) => i.text));
        if (block.type === "faq") texts.push(...block.items.flatMap((i) => [i.q, i.a]));
        if (block.type === "actions") texts.push(...block.items.map((i) => i.desc));
        for (const text of texts) expect(text.split("**").length % 2, `${entry.route}: ${text}`).toBe(1);
      }
    }
  });

  it("counts complete articles", () => {
    const stats = helpArticleStats();
    expect(stats.total).toBe(129);
    expect(stats.complete).toBe(articles.filter((a) => a.status === "complete").length);
    for (const route of ["/dashboard", "/facturi", "/e-factura", "/clienti", "/contracte", "/nir"]) {
      expect(articles.find((a) => a.route === route)?.status).toBe("complete");
    }
  });
});

describe("overrides", () => {
  it("replace the blocks, keep the title when theirs is empty, and mark the article complete", () => {
    setHelpOverrides([{ route: "/contabilitate/jurnal-tva", title: "", blocks: [{ type: "lead", text: "Nou" }] }]);
    expect(helpArticleBySlug("contabilitate-jurnal-tva")).toMatchObject({
      title: "Jurnal TVA",
      status: "complete",
      blocks: [{ type: "lead", text: "Nou" }],
    });
  });

  it("take a title and summary over the curated ones; a later entry for a route wins", () => {
    setHelpOverrides([
      { route: "/facturi", title: "Prima", summary: "Unu", blocks: [] },
      { route: "/facturi", title: "A doua", summary: "Doi", blocks: [] },
    ]);
    expect(helpArticleBySlug("facturi")).toMatchObject({ title: "A doua", summary: "Doi" });
  });

  it("for a route the menu lacks change nothing", () => {
    const before = listHelpArticles();
    setHelpOverrides([{ route: "/nu-e-in-meniu", title: "X", blocks: [] }]);
    expect(listHelpArticles().map((a) => a.route)).toEqual(before.map((a) => a.route));
    expect(helpArticleBySlug("nu-e-in-meniu")).toBeUndefined();
  });

  it("keep only blocks of a known shape from the service", () => {
    setHelpOverrides([
      {
        route: "/facturi",
        blocks: [
          { type: "steps", items: "nu e listă" },
          { type: "faq", items: [{ q: "Q", a: 7 }, null] },
          { type: "script", text: "x" },
          "text",
        ] as never,
      },
    ]);
    expect(helpArticleBySlug("facturi")?.blocks).toEqual([
      { type: "steps", title: undefined, items: [] },
      { type: "faq", items: [{ q: "Q", a: "" }] },
    ]);
    expect(searchHelp("facturi").length).toBeGreaterThan(0);
  });

  it("rebuild the list only when a different list is set", () => {
    const list = [{ route: "/facturi", title: "Alt titlu", blocks: [] }];
    setHelpOverrides(list);
    const first = listHelpArticles();
    setHelpOverrides(list);
    expect(listHelpArticles()).toBe(first);
    setHelpOverrides([...list]);
    expect(listHelpArticles()).not.toBe(first);
  });
});

describe("searchHelp", () => {
  const fixture = [
    article({ route: "/a", title: "Facturi" }),
    article({ route: "/b", title: "Facturi primite" }),
    article({ route: "/c", title: "Clienți", keywords: ["factura"] }),
    article({ route: "/d", title: "Avize", summary: "Avize de factura" }),
    article({ route: "/e", title: "Chitanțe", blocks: [{ type: "tip", text: "Din factura emiti chitanta" }] }),
    article({ route: "/f", title: "Încasări", status: "complete" }),
    article({ route: "/g", title: "Incasari", status: "skeleton" }),
    article({ route: "/h", title: "Plăți" }),
    article({ route: "/i", title: "Plăți" }),
  ];
  const scores = (q: string) => searchHelp(q, 20, fixture).map((h) => [h.article.route, h.score]);

  it.each<[string, [string, number][]]>([
    ["facturi", [["/a", 105], ["/b", 45]]],
    ["factura", [["/c", 30], ["/d", 15], ["/e", 5]]],
    ["Încasări", [["/f", 108], ["/g", 105]]],
    ["plati", [["/h", 105], ["/i", 105]]],
    ["a", []],
    ["", []],
  ])("%s", (q, expected) => expect(scores(q)).toEqual(expected));

  it("adds up every word and honours the limit", () => {
    expect(searchHelp("facturi primite", 2, fixture).map((h) => [h.article.route, h.score])).toEqual([["/a", 105], ["/b", 90]]);
  });

  it("normalises diacritics and case", () => {
    expect(normalizeHelpText("Încasări ȘI Țări")).toBe("incasari si tari");
  });

  it("on the real list finds the invoice guide for a plain question", () => {
    expect(searchHelp("cum emit o factura", 1)[0].article.route).toBe("/facturi");
  });
});

describe("helpExcerpt", () => {
  it("numbers steps, lists actions, removes bold marks and cuts at 1,200 characters", () => {
    const a = article({
      route: "/x",
      title: "X",
      summary: "Rezumat",
      blocks: [
        { type: "lead", text: "**Intro**" },
        { type: "heading", text: "Nu apare" },
        { type: "steps", items: [{ text: "Unu" }, { text: "Doi" }] },
        { type: "actions", items: [{ icon: "Plus", label: "Adaugă", desc: "Un rând" }] },
        { type: "tip", text: "Nici acesta" },
      ],
    });
    expect(helpExcerpt(a)).toBe("# X (/x)\nRezumat\nIntro\n1. Unu\n2. Doi\n- Adaugă: Un rând");
    const long = article({ route: "/y", title: "Y", blocks: [{ type: "paragraph", text: "z".repeat(2000) }] });
    expect(helpExcerpt(long)).toHaveLength(1200);
  });
});

describe("answerFromHelp", () => {
  const complete = article({
    route: "/facturi",
    title: "Facturi",
    status: "complete",
    summary: "Facturile firmei",
    blocks: [
      { type: "heading", text: "H" },
      { type: "lead", text: "Emiți **facturi** din [listă](/facturi)." },
      { type: "steps", items: [{ text: "Apasă **Nou**" }, { text: "Emite" }] },
      { type: "steps", items: [{ text: "Nu se ia" }] },
    ],
  });

  it("answers the first lead and steps with the markup stripped", () => {
    expect(answerFromHelp("facturi", [complete])).toEqual({
      answer: "Emiți facturi din listă.\n\n1. Apasă Nou\n2. Emite",
      article: complete,
      action: { label: "Deschide Facturi", href: "/facturi" },
    });
  });

  it("answers the summary alone when there is neither lead nor steps", () => {
    const bare = { ...complete, blocks: [{ type: "tip" as const, text: "t" }] };
    expect(answerFromHelp("facturi", [bare])?.answer).toBe("Facturile firmei");
  });

  it.each([
    ["a skeleton", [{ ...complete, status: "skeleton" as const }], "facturi"],
    ["a score below 25", [complete], "firmei"],
    ["no hit", [complete], "zzz"],
  ])("answers nothing for %s", (_, list, q) => expect(answerFromHelp(q, list)).toBeUndefined());

  it("answers the visitor's invoice question from the guide", () => {
    expect(answerFromHelp("cum emit o factura")?.article.route).toBe("/facturi");
  });
});

describe("icons", () => {
  it("resolve known names and fall back to the question mark", () => {
    expect(resolveIcon("Receipt").displayName).toBe("LazyIcon(Receipt)");
    expect(resolveIcon("Map").displayName).toBe("LazyIcon(Map)");
    for (const name of ["NuExista", undefined, "constructor", "__proto__"]) {
      expect(resolveIcon(name).displayName).toBe("LazyIcon(CircleHelp)");
    }
  });

  it("name a library icon and a stand-in by the icon they draw", () => {
    expect(iconByName(Receipt)).toBe("Receipt");
    const standIn = Object.assign(() => null, { displayName: "LazyIcon(BarChart3)" });
    expect(iconByName(standIn as never)).toBe("BarChart3");
    expect(iconByName(Object.assign(() => null, { displayName: "LazyIcon(Nope)" }) as never)).toBeUndefined();
  });
});

describe("curated guides arriving after the first paint", () => {
  it("shows a seeded guide until every guide arrives, and ignores a seed once they have", async () => {
    vi.resetModules();
    const model = await import("./help-model");
    const { curatedHelpContent: all } = await import("./curated-content");
    const guide = all.find((entry) => entry.route === "/facturi")!;
    expect(model.curatedHelpLoaded()).toBe(false);
    expect(model.helpArticleStats().complete).toBe(0);

    model.setCuratedHelpContent([guide], false);
    expect(model.helpArticleForPath("/facturi")).toMatchObject({ status: "complete", blocks: guide.blocks });
    expect(model.helpArticleStats().complete).toBe(1);

    await import("./curated-loaded");
    expect(model.curatedHelpLoaded()).toBe(true);
    expect(model.helpArticleStats().complete).toBe(all.length);
    model.setCuratedHelpContent([guide], false);
    expect(model.helpArticleStats().complete).toBe(all.length);
  });
});
