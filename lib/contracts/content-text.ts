import type { ContractDocument } from "@/lib/api/contracts";

/**
 * The detail page's reading of a document: text nodes give their text, each paragraph
 * and heading is followed by a blank line, other nodes give their children; trimmed.
 */
export function detailPlainText(doc: ContractDocument | null | undefined): string {
  const walk = (node: ContractDocument): string => {
    if (node.type === "text") return node.text ?? "";
    const inner = (node.content ?? []).map(walk).join("");
    return node.type === "paragraph" || node.type === "heading" ? `${inner}\n\n` : inner;
  };
  return doc ? walk(doc).trim() : "";
}

/**
 * The comparison's reading: a hard break is a line break, a paragraph or heading ends
 * with one, and runs of three or more line breaks become two; trimmed.
 */
export function diffPlainText(doc: ContractDocument | null | undefined): string {
  const walk = (node: ContractDocument): string => {
    if (node.type === "text") return node.text ?? "";
    if (node.type === "hardBreak") return "\n";
    const inner = (node.content ?? []).map(walk).join("");
    return node.type === "paragraph" || node.type === "heading" ? `${inner}\n` : inner;
  };
  return doc ? walk(doc).replace(/\n{3,}/g, "\n\n").trim() : "";
}

/** An empty or missing document becomes one empty paragraph. */
export function normaliseDocument(value: unknown): ContractDocument {
  if (value && typeof value === "object" && !Array.isArray(value) && Object.keys(value).length > 0 && typeof (value as ContractDocument).type === "string") {
    return value as ContractDocument;
  }
  return { type: "doc", content: [{ type: "paragraph" }] };
}
