/** A rich-text document node as the editor and the service store it. */
export interface DocNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: DocNode[];
  text?: string;
  marks?: { type: string; attrs?: Record<string, unknown> }[];
}

export interface OfferDocument {
  type: "doc";
  content?: DocNode[];
}

/** What an offer without content starts from: one empty paragraph. */
export const emptyOfferDocument = (): OfferDocument => ({ type: "doc", content: [{ type: "paragraph" }] });
