import { describe, expect, it } from "vitest";
import {
  ITEMS_MARKER,
  blocksToDocument,
  clampSpacerHeight,
  columnWidth,
  documentToBlocks,
  inlineImageAllowed,
  joinParagraphs,
  newBlock,
  widthNote,
  type DocNode,
  type OfferBlock,
} from "./blocks";

const t = (text: string): DocNode => ({ type: "text", text });
const p = (...content: DocNode[]): DocNode => ({ type: "paragraph", content });
const cell = (type: "tableHeader" | "tableCell", text: string): DocNode => ({ type, content: [p(t(text))] });
const row = (type: "tableHeader" | "tableCell", ...texts: string[]): DocNode => ({ type: "tableRow", content: texts.map((x) => cell(type, x)) });

/** Blocks without their random ids. */
const read = (...nodes: DocNode[]) => documentToBlocks({ type: "doc", content: nodes }).map(({ id: _id, ...rest }) => rest);

describe("document to blocks", () => {
  it.each<[string, DocNode, object | undefined]>([
    ["a heading keeps its level", { type: "heading", attrs: { level: 3 }, content: [t("Preț")] }, { kind: "heading", level: 3, text: "Preț" }],
    ["a heading level outside 1–3 becomes 2", { type: "heading", attrs: { level: 5 }, content: [t("X")] }, { kind: "heading", level: 2, text: "X" }],
    [
      "a paragraph keeps its marks and breaks",
      p({ type: "text", text: "Bold", marks: [{ type: "bold" }] }, { type: "hardBreak" }, t("rest")),
      { kind: "paragraph", content: [{ type: "text", text: "Bold", marks: [{ type: "bold" }] }, { type: "hardBreak" }, t("rest")] },
    ],
    ["the marker with blanks around it", p(t(`  ${ITEMS_MARKER} `)), { kind: "items_marker" }],
    ["the marker inside other text stays a paragraph", p(t(`Vezi ${ITEMS_MARKER}`)), { kind: "paragraph", content: [t(`Vezi ${ITEMS_MARKER}`)] }],
    [
      "a bullet list trims its items",
      { type: "bulletList", content: [{ type: "listItem", content: [p(t(" unu "))] }, { type: "listItem", content: [p(t("doi"))] }] },
      { kind: "bullets", items: ["unu", "doi"] },
    ],
    ["an ordered list", { type: "orderedList", content: [{ type: "listItem", content: [p(t("a"))] }] }, { kind: "ordered", items: ["a"] }],
    ["a rule", { type: "horizontalRule" }, { kind: "hr" }],
    ["a page break", { type: "pageBreak" }, { kind: "pageBreak" }],
    ["a spacer", { type: "spacer", attrs: { height: 48 } }, { kind: "spacer", height: 48 }],
    ["a spacer without a height", { type: "spacer", attrs: { height: "mare" } }, { kind: "spacer", height: 24 }],
    ["an image", { type: "image", attrs: { src: "https://x/a.png", alt: "Logo" } }, { kind: "image", src: "https://x/a.png", alt: "Logo" }],
    ["an unknown node with text", { type: "blockquote", content: [p(t("citat")), p(t("doi"))] }, { kind: "paragraph", content: [t("citatdoi")] }],
    ["an unknown node's hard breaks", { type: "callout", content: [t("a"), { type: "hardBreak" }, t("b")] }, { kind: "paragraph", content: [t("a"), { type: "hardBreak" }, t("b")] }],
    ["an unknown node without text is dropped", { type: "codeBlock", content: [] }, undefined],
  ])("%s", (_name, node, expected) => {
    expect(read(node)[0]).toEqual(expected);
  });

  it("takes a table's first row as headers even without header cells, cutting and padding the others", () => {
    const table: DocNode = {
      type: "table",
      attrs: { colWidths: [30, 0, "x"] },
      content: [row("tableCell", "A", "B", "C"), row("tableCell", "1", "2", "3", "4"), row("tableCell", "x")],
    };
    expect(read(table)[0]).toEqual({ kind: "table", headers: ["A", "B", "C"], rows: [["1", "2", "3"], ["x", "", ""]], widths: [30, null, null] });
  });

  it("gives an empty table one column", () => {
    expect(read({ type: "table", content: [] })[0]).toEqual({ kind: "table", headers: [""], rows: [], widths: [null] });
  });
});

describe("blocks to document", () => {
  const roundTrip = (block: OfferBlock) => read(...(blocksToDocument([block]).content ?? []))[0];

  it.each<OfferBlock>([
    { id: "1", kind: "heading", level: 1, text: "Titlu" },
    { id: "1", kind: "paragraph", content: [{ type: "text", text: "B", marks: [{ type: "bold" }] }] },
    { id: "1", kind: "bullets", items: ["a", "b"] },
    { id: "1", kind: "ordered", items: ["a"] },
    { id: "1", kind: "table", headers: ["A", "B"], rows: [["1", "2"]], widths: [40, null] },
    { id: "1", kind: "items_marker" },
    { id: "1", kind: "image", src: "data:image/png;base64,AAAA", alt: "" },
    { id: "1", kind: "hr" },
    { id: "1", kind: "spacer", height: 12 },
    { id: "1", kind: "pageBreak" },
  ])("$kind comes back as it went", (block) => {
    const { id: _id, ...rest } = block;
    expect(roundTrip(block)).toEqual(rest);
  });

  it("writes the table as a header row and body rows, with colWidths only when a width is set", () => {
    const doc = blocksToDocument([
      { id: "1", kind: "table", headers: ["A"], rows: [["1"]], widths: [null] },
      { id: "2", kind: "table", headers: ["A", "B"], rows: [], widths: [null, 25] },
    ]);
    const [plain, sized] = doc.content!;
    expect(plain.attrs).toBeUndefined();
    expect(plain.content!.map((r) => r.content!.map((c) => c.type))).toEqual([["tableHeader"], ["tableCell"]]);
    expect(sized.attrs).toEqual({ colWidths: [null, 25] });
  });

  it("saves the marker as a paragraph holding exactly the marker", () => {
    expect(blocksToDocument([{ id: "1", kind: "items_marker" }]).content).toEqual([{ type: "paragraph", content: [{ type: "text", text: ITEMS_MARKER }] }]);
  });

  it("leaves out an image without a source and a list item's line feeds become hard breaks", () => {
    const doc = blocksToDocument([{ id: "1", kind: "image", src: "", alt: "x" }, { id: "2", kind: "bullets", items: ["a\nb"] }]);
    expect(doc.content).toEqual([
      { type: "bulletList", content: [{ type: "listItem", content: [p(t("a"), { type: "hardBreak" }, t("b"))] }] },
    ]);
  });

  it("starts new blocks with the documented defaults", () => {
    expect(newBlock("table", "x")).toEqual({ id: "x", kind: "table", headers: ["Coloană 1", "Coloană 2"], rows: [["", ""]], widths: [null, null] });
    expect(newBlock("spacer", "x")).toEqual({ id: "x", kind: "spacer", height: 24 });
    expect(newBlock("heading", "x")).toEqual({ id: "x", kind: "heading", level: 2, text: "" });
  });
});

describe("block field rules", () => {
  it.each([
    [500, 300],
    [2, 4],
    [4, 4],
    [300, 300],
    [12.6, 13],
    ["", 24],
  ])("a spacer typed as %s is %s px", (typed, height) => {
    expect(clampSpacerHeight(typed)).toBe(height);
  });

  it.each([
    ["", null],
    ["0", 1],
    ["33.4", 33],
    ["150", 100],
    ["abc", null],
  ])("a column width typed as %j is %j", (typed, width) => {
    expect(columnWidth(typed)).toBe(width);
  });

  it.each([
    [[null, null], "Lățime (%): gol = auto."],
    [[40, null], "Lățime (%): gol = auto. Setat: 40%"],
    [[60, 50], "Lățime (%): gol = auto. Setat: 110% — se scalează proporțional"],
  ])("width note for %j", (widths, note) => {
    expect(widthNote(widths)).toBe(note);
  });

  it("keeps an image of 2,097,152 bytes inline and refuses one byte more", () => {
    expect([inlineImageAllowed(2_097_152), inlineImageAllowed(2_097_153)]).toEqual([true, false]);
  });

  it("joins the paragraph editor's lines into one paragraph with hard breaks", () => {
    expect(joinParagraphs({ type: "doc", content: [p(t("a")), { type: "paragraph" }, p(t("b"))] })).toEqual([
      t("a"),
      { type: "hardBreak" },
      { type: "hardBreak" },
      t("b"),
    ]);
  });
});
