import type { Node as PMNode } from "@tiptap/pm/model";

export interface OutlineItem {
  kind: "heading" | "signature";
  level: number;
  text: string;
  pos: number;
}

/** The headings and signature places of a document, in order; a signature counts as a fourth level. */
export function documentOutline(doc: PMNode): OutlineItem[] {
  const out: OutlineItem[] = [];
  doc.descendants((node, pos) => {
    if (node.type.name === "heading") {
      out.push({ kind: "heading", level: Number(node.attrs.level) || 1, text: node.textContent.trim() || "(titlu gol)", pos });
      return false;
    }
    if (node.type.name === "signaturePlaceholder") {
      out.push({ kind: "signature", level: 4, text: node.attrs.role === "client" ? "Semnătură client" : "Semnătură firmă", pos });
      return false;
    }
    return true;
  });
  return out;
}
