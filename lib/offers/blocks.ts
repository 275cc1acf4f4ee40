import type { DocNode, OfferDocument } from "./document";

export type { DocNode, OfferDocument } from "./document";
export { emptyOfferDocument } from "./document";

export const ITEMS_MARKER = "{{oferta.tabel_articole}}";

export type OfferBlockKind = "heading" | "paragraph" | "bullets" | "ordered" | "table" | "items_marker" | "image" | "hr" | "spacer" | "pageBreak";

export type OfferBlock = { id: string } & (
  | { kind: "heading"; level: 1 | 2 | 3; text: string }
  | { kind: "paragraph"; content: DocNode[] }
  | { kind: "bullets" | "ordered"; items: string[] }
  | { kind: "table"; headers: string[]; rows: string[][]; widths: Array<number | null> }
  | { kind: "items_marker" | "hr" | "pageBreak" }
  | { kind: "image"; src: string; alt: string }
  | { kind: "spacer"; height: number }
);

/** The "Tip bloc" picker, in order. */
export const offerBlockKindLabels: Record<OfferBlockKind, string> = {
  heading: "Titlu secțiune",
  paragraph: "Paragraf",
  bullets: "Listă cu bullets",
  ordered: "Listă numerotată",
  table: "Tabel",
  items_marker: "Tabel poziții ofertă (auto)",
  image: "Imagine",
  hr: "Linie separatoare",
  spacer: "Spațiu gol",
  pageBreak: "Salt de pagină",
};

export const SPACER_DEFAULT = 24;
export const SPACER_MIN = 4;
export const SPACER_MAX = 300;
export const SPACER_PRESETS = [
  { label: "Mic", height: 12 },
  { label: "Mediu", height: 24 },
  { label: "Mare", height: 48 },
] as const;

export const MAX_INLINE_IMAGE_BYTES = 2_097_152;

/** Whether an image file may be kept inline in the document (2 MB at most). */
export function inlineImageAllowed(size: number): boolean {
  return size <= MAX_INLINE_IMAGE_BYTES;
}

export function randomBlockId(): string {
  return Math.random().toString(36).slice(2, 10);
}

/** A spacer's height as typed: whole pixels between 4 and 300; no number gives the default. */
export function clampSpacerHeight(value: unknown): number {
  const n = typeof value === "number" ? value : Number(value);
  if (!Number.isFinite(n) || n <= 0) return SPACER_DEFAULT;
  return Math.min(SPACER_MAX, Math.max(SPACER_MIN, Math.round(n)));
}

/** A column width as typed: 1–100, rounded; empty or not a number is auto (null). */
export function columnWidth(value: string | number | null | undefined): number | null {
  if (value === null || value === undefined || String(value).trim() === "") return null;
  const n = Number(value);
  if (!Number.isFinite(n)) return null;
  return Math.min(100, Math.max(1, Math.round(n)));
}

/** The line under the table's width fields. */
export function widthNote(widths: ReadonlyArray<number | null>): string {
  const set = widths.filter((w): w is number => typeof w === "number");
  let note = "Lățime (%): gol = auto.";
  if (set.length === 0) return note;
  const total = set.reduce((a, b) => a + b, 0);
  note += ` Setat: ${total}%`;
  if (total > 100) note += " — se scalează proporțional";
  return note;
}

export function newBlock(kind: OfferBlockKind, id = randomBlockId()): OfferBlock {
  switch (kind) {
    case "heading":
      return { id, kind, level: 2, text: "" };
    case "paragraph":
      return { id, kind, content: [] };
    case "bullets":
    case "ordered":
      return { id, kind, items: [""] };
    case "table":
      return { id, kind, headers: ["Coloană 1", "Coloană 2"], rows: [["", ""]], widths: [null, null] };
    case "image":
      return { id, kind, src: "", alt: "" };
    case "spacer":
      return { id, kind, height: SPACER_DEFAULT };
    default:
      return { id, kind };
  }
}

/** All text of a node, a hard break as a line feed. */
export function textOf(node: DocNode): string {
  if (node.type === "text") return node.text ?? "";
  if (node.type === "hardBreak") return "\n";
  return (node.content ?? []).map(textOf).join("");
}

/** Text as inline nodes: its lines joined by hard breaks. */
export function inlineText(text: string): DocNode[] {
  const out: DocNode[] = [];
  text.split("\n").forEach((line, i) => {
    if (i > 0) out.push({ type: "hardBreak" });
    if (line) out.push({ type: "text", text: line });
  });
  return out;
}

function paragraph(content: DocNode[]): DocNode {
  return content.length ? { type: "paragraph", content } : { type: "paragraph" };
}

function cellsOf(row: DocNode): string[] {
  return (row.content ?? []).map((cell) => textOf(cell));
}

function fitRow(row: string[], width: number): string[] {
  const out = row.slice(0, width);
  while (out.length < width) out.push("");
  return out;
}

function tableBlock(node: DocNode, id: string): OfferBlock {
  const rows = (node.content ?? []).filter((r) => r.type === "tableRow");
  // The first row heads the table whether or not its cells are header cells.
  const headers = rows.length ? cellsOf(rows[0]) : [];
  if (headers.length === 0) headers.push("");
  const rawWidths = Array.isArray(node.attrs?.colWidths) ? (node.attrs!.colWidths as unknown[]) : [];
  const widths = headers.map((_, i) => {
    const w = rawWidths[i];
    return typeof w === "number" && Number.isFinite(w) && w > 0 ? w : null;
  });
  return { id, kind: "table", headers, rows: rows.slice(1).map((r) => fitRow(cellsOf(r), headers.length)), widths };
}

function nodeToBlock(node: DocNode, id: string): OfferBlock | null {
  switch (node.type) {
    case "heading": {
      const level = node.attrs?.level;
      return { id, kind: "heading", level: level === 1 || level === 2 || level === 3 ? level : 2, text: textOf(node) };
    }
    case "paragraph":
      if (textOf(node).trim() === ITEMS_MARKER) return { id, kind: "items_marker" };
      return { id, kind: "paragraph", content: node.content ?? [] };
    case "bulletList":
    case "orderedList":
      return {
        id,
        kind: node.type === "bulletList" ? "bullets" : "ordered",
        items: (node.content ?? []).map((item) => textOf(item).trim()),
      };
    case "table":
      return tableBlock(node, id);
    case "horizontalRule":
      return { id, kind: "hr" };
    case "pageBreak":
      return { id, kind: "pageBreak" };
    case "spacer":
      return { id, kind: "spacer", height: clampSpacerHeight(node.attrs?.height) };
    case "image":
      return { id, kind: "image", src: String(node.attrs?.src ?? ""), alt: String(node.attrs?.alt ?? "") };
    default: {
      const text = textOf(node);
      return text ? { id, kind: "paragraph", content: inlineText(text) } : null;
    }
  }
}

/** The top-level nodes of a document as editor blocks. */
export function documentToBlocks(doc: OfferDocument | null | undefined, makeId: () => string = randomBlockId): OfferBlock[] {
  const out: OfferBlock[] = [];
  for (const node of doc?.content ?? []) {
    const block = nodeToBlock(node, makeId());
    if (block) out.push(block);
  }
  return out;
}

function listNode(type: string, items: string[]): DocNode {
  return { type, content: items.map((t) => ({ type: "listItem", content: [paragraph(inlineText(t))] })) };
}

function blockToNode(block: OfferBlock): DocNode | null {
  switch (block.kind) {
    case "heading":
      return block.text ? { type: "heading", attrs: { level: block.level }, content: inlineText(block.text) } : { type: "heading", attrs: { level: block.level } };
    case "paragraph":
      return paragraph(block.content);
    case "bullets":
      return listNode("bulletList", block.items);
    case "ordered":
      return listNode("orderedList", block.items);
    case "table": {
      const cell = (type: string, text: string): DocNode => ({ type, content: [paragraph(inlineText(text))] });
      const node: DocNode = {
        type: "table",
        content: [
          { type: "tableRow", content: block.headers.map((h) => cell("tableHeader", h)) },
          ...block.rows.map((row) => ({ type: "tableRow", content: fitRow(row, block.headers.length).map((c) => cell("tableCell", c)) })),
        ],
      };
      if (block.widths.some((w) => w !== null)) node.attrs = { colWidths: block.headers.map((_, i) => block.widths[i] ?? null) };
      return node;
    }
    case "items_marker":
      return { type: "paragraph", content: [{ type: "text", text: ITEMS_MARKER }] };
    case "image":
      return block.src ? { type: "image", attrs: { src: block.src, alt: block.alt } } : null;
    case "hr":
      return { type: "horizontalRule" };
    case "spacer":
      return { type: "spacer", attrs: { height: clampSpacerHeight(block.height) } };
    case "pageBreak":
      return { type: "pageBreak" };
  }
}

export function blocksToDocument(blocks: readonly OfferBlock[]): OfferDocument {
  const content: DocNode[] = [];
  for (const block of blocks) {
    const node = blockToNode(block);
    if (node) content.push(node);
  }
  return { type: "doc", content };
}

/** A small editor's paragraphs as one paragraph's inline nodes, its lines joined by hard breaks. */
export function joinParagraphs(doc: OfferDocument | DocNode): DocNode[] {
  const out: DocNode[] = [];
  (doc.content ?? []).forEach((p, i) => {
    if (i > 0) out.push({ type: "hardBreak" });
    out.push(...(p.content ?? []));
  });
  return out;
}

export function sameDocument(a: OfferDocument | null | undefined, b: OfferDocument | null | undefined): boolean {
  return JSON.stringify(a ?? null) === JSON.stringify(b ?? null);
}
