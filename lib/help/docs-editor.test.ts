import { describe, expect, it } from "vitest";
import { docBlockKinds, filterDocArticles, moveBlock, openDocDraft } from "./docs-editor";
import type { HelpArticle } from "./types";

const article: HelpArticle = {
  slug: "facturi",
  route: "/facturi",
  zone: "sales",
  zoneLabel: "Vânzări",
  title: "Facturi",
  summary: "Facturile emise",
  keywords: [],
  blocks: [{ type: "lead", text: "Implicit" }],
  status: "complete",
};

describe("documentation editor rules", () => {
  it.each([
    [0, -1, ["a", "b", "c"]],
    [2, 1, ["a", "b", "c"]],
    [0, 1, ["b", "a", "c"]],
    [2, -1, ["a", "c", "b"]],
  ] as const)("moving block %i by %i", (index, delta, expected) => {
    expect(moveBlock(["a", "b", "c"], index, delta)).toEqual(expected);
  });

  it("opens the built-in article, the override, or the override's texts over the built-in blocks", () => {
    expect(openDocDraft(article, undefined)).toEqual({ title: "Facturi", summary: "Facturile emise", blocks: [{ type: "lead", text: "Implicit" }] });
    const blocks = [{ type: "tip" as const, text: "Al meu" }];
    expect(openDocDraft(article, { route: "/facturi", title: "T", summary: "S", blocks })).toEqual({ title: "T", summary: "S", blocks });
    expect(openDocDraft(article, { route: "/facturi", title: "T", summary: "S", blocks: [] })).toEqual({
      title: "T",
      summary: "S",
      blocks: [{ type: "lead", text: "Implicit" }],
    });
  });

  it("offers eight block kinds with their empty blocks", () => {
    expect(docBlockKinds.map((k) => [k.label, k.create()])).toEqual([
      ["Intro", { type: "lead", text: "" }],
      ["Titlu secțiune", { type: "heading", text: "" }],
      ["Paragraf", { type: "paragraph", text: "" }],
      ["Pași", { type: "steps", items: [{ text: "" }] }],
      ["Acțiuni (butoane)", { type: "actions", items: [{ label: "", desc: "" }] }],
      ["Sfat", { type: "tip", text: "" }],
      ["Avertisment", { type: "warning", text: "" }],
      ["Întrebări frecvente", { type: "faq", items: [{ q: "", a: "" }] }],
    ]);
  });

  it("filters by title or route, case-insensitively", () => {
    const other = { ...article, slug: "nir", route: "/nir", title: "Recepție" };
    expect(filterDocArticles([article, other], "FACT")).toEqual([article]);
    expect(filterDocArticles([article, other], "/ni")).toEqual([other]);
    expect(filterDocArticles([article, other], " ")).toHaveLength(2);
  });
});
