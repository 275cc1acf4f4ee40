/**
 * The service's offer HTML made safe to show: scripts, frames, forms and event handlers go,
 * styles and images stay. The sanitizer is loaded on first use, keeping it out of the first load.
 */
export async function sanitizeServiceHtml(html: string): Promise<string> {
  const { default: DOMPurify } = await import("dompurify");
  return DOMPurify.sanitize(html, {
    WHOLE_DOCUMENT: true,
    ADD_TAGS: ["style"],
    FORBID_TAGS: ["script", "iframe", "object", "embed", "form", "base", "meta"],
    ALLOW_UNKNOWN_PROTOCOLS: false,
  });
}
