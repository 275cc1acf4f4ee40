import { apiOrigin } from "@/lib/api/api-base";
import { MAX_FRAMED_HTML } from "./frame-limit";

export { MAX_FRAMED_HTML } from "./frame-limit";

/**
 * The policy of a frame that shows the service's HTML: images, styles and fonts only from the
 * API's origin or from data and blob URLs, nothing else from the network (no tracking pixel,
 * no request that tells another host who opened the document).
 */
export function framePolicy(apiOrigin: string | null): string {
  const api = apiOrigin ? ` ${apiOrigin}` : "";
  return [
    "default-src 'none'",
    `img-src${api} data: blob:`,
    `style-src 'unsafe-inline'${api}`,
    `font-src${api} data:`,
  ].join("; ");
}

/** What a frame shows in place of a page too large for it. */
const TOO_LARGE_TEXT = "Documentul este prea mare pentru previzualizare.";

function escapeAttribute(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
}

/**
 * The doctype that gives the parsed page its rendering mode again: none for a page in quirks
 * mode, else the page's own name and identifiers, from which the frame decides as the page did.
 */
function doctypeOf(doc: Document): string {
  const doctype = doc.doctype;
  if (doc.compatMode === "BackCompat" || !doctype?.name) return "";
  // An identifier cannot hold the quote it was written in, nor a ">".
  const quoted = (id: string) => (id.includes('"') ? `'${id}'` : `"${id}"`);
  if (doctype.publicId) return `<!DOCTYPE ${doctype.name} PUBLIC ${quoted(doctype.publicId)}${doctype.systemId ? ` ${quoted(doctype.systemId)}` : ""}>`;
  if (doctype.systemId) return `<!DOCTYPE ${doctype.name} SYSTEM ${quoted(doctype.systemId)}>`;
  return `<!DOCTYPE ${doctype.name}>`;
}

/**
 * The document with the policy as the first thing the parser meets after the doctype, before
 * anything that could load. Where that is cannot be told from the text (a comment that ends
 * early, a processing instruction, a stray tag before the doctype all open the page sooner
 * than they seem to), so the page is parsed as the frame will parse it, the policy put first
 * in its head, and the page written out again; what stood outside the root element (comments)
 * is left out. A policy the HTML brings along can only narrow it further.
 */
export function withFramePolicy(html: string, apiOrigin: string | null): string {
  const policy = framePolicy(apiOrigin);
  const policyMeta = `<meta http-equiv="Content-Security-Policy" content="${escapeAttribute(policy)}">`;
  // Only a page being built ahead of time has no parser, and it has no service HTML yet.
  if (typeof DOMParser === "undefined") return policyMeta;
  const tooLarge = `<!DOCTYPE html><html><head>${policyMeta}</head><body><p>${TOO_LARGE_TEXT}</p></body></html>`;
  if (html.length > MAX_FRAMED_HTML) return tooLarge;
  const doc = new DOMParser().parseFromString(html, "text/html");
  const meta = doc.createElement("meta");
  meta.setAttribute("http-equiv", "Content-Security-Policy");
  meta.setAttribute("content", policy);
  doc.head.prepend(meta);
  const framed = doctypeOf(doc) + doc.documentElement.outerHTML;
  // Written out again, a page can grow (a quote in an attribute becomes "&quot;"): twice the
  // limit is still far under where a frame loads before its policy.
  return framed.length > 2 * MAX_FRAMED_HTML ? tooLarge : framed;
}

/** The service's HTML ready for a frame of this page, under the API origin's policy. */
export function serviceFrameHtml(html: string): string {
  return withFramePolicy(html, apiOrigin());
}
