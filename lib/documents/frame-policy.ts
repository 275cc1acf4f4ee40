import { apiOrigin } from "@/lib/api/api-base";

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

function escapeAttribute(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
}

/**
 * The document with the policy as its first element: after a leading doctype (so the page
 * keeps its rendering mode), before anything that could load. A policy the HTML brings along
 * can only narrow it further.
 */
export function withFramePolicy(html: string, apiOrigin: string | null): string {
  const meta = `<meta http-equiv="Content-Security-Policy" content="${escapeAttribute(framePolicy(apiOrigin))}">`;
  // A byte-order mark in a string is text, which would open the body before the policy.
  const text = html.startsWith("\uFEFF") ? html.slice(1) : html;
  const doctype = /^(?:\s|<!--[\s\S]*?-->)*<!doctype[^>]*>/i.exec(text);
  if (!doctype) return meta + text;
  return doctype[0] + meta + text.slice(doctype[0].length);
}

/** The service's HTML ready for a frame of this page, under the API origin's policy. */
export function serviceFrameHtml(html: string): string {
  return withFramePolicy(html, apiOrigin());
}
