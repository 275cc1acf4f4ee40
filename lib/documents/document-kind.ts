import { safeFileName } from "./file-name";
import { MAX_FRAMED_HTML } from "./frame-limit";

/**
 * What a document the client fetched may be shown as. A blob URL belongs to this page's origin,
 * which holds the session and reaches the native bridge: markup there would run as the client.
 * So a document is shown or opened only as a PDF or a raster image, typed by the kind the caller
 * expects; SVG (it can carry scripts), HTML and everything else are saved or framed without scripts.
 */

/** Raster image kinds by extension; an SVG can carry scripts and is never one of them. */
const IMAGE_TYPES: Record<string, string> = { png: "image/png", jpg: "image/jpeg", jpeg: "image/jpeg", gif: "image/gif", webp: "image/webp", bmp: "image/bmp" };

// A kind is the service's text: "__proto__" or "constructor" must find nothing here.
const KIND_TYPES: ReadonlyMap<string, string> = new Map(Object.entries({ pdf: "application/pdf", ...IMAGE_TYPES }));

/** The one content type a kind ("pdf", "png", …) is shown as, or null when it is shown as none. */
export function documentType(kind: string): string | null {
  return KIND_TYPES.get(String(kind).toLowerCase()) ?? null;
}

/**
 * How a preview is shown. A PDF or a raster image is re-typed by its kind, so the frame can only
 * render it as that; every other kind goes into a frame without scripts or same-origin.
 */
export function previewPlan(kind: string): { type: string | null; sandboxed: boolean } {
  const type = documentType(kind);
  return { type, sandboxed: type === null };
}

/**
 * What a preview frame shows of a fetched document: a PDF or a raster image by the URL of its
 * re-typed blob; anything else as text for the frame's srcdoc, where the frame policy goes first
 * (`serviceFrameHtml`). A blob URL in a sandboxed frame carries no policy, so an HTML proof
 * would load its images, fonts and styles from anywhere and tell their host who opened it.
 */
export type PreviewSource =
  | { url: string; html?: undefined; tooLarge?: undefined }
  | { html: string; url?: undefined; tooLarge?: undefined }
  /** Too large to frame under its policy (`MAX_FRAMED_HTML`): offered as a file to save. */
  | { tooLarge: true; url?: undefined; html?: undefined };

export async function previewSource(blob: Blob, kind: string): Promise<PreviewSource> {
  const { type } = previewPlan(kind);
  if (type) return { url: URL.createObjectURL(new Blob([blob], { type })) };
  // Each character of the text is at least one of the file's bytes.
  if (blob.size > MAX_FRAMED_HTML) return { tooLarge: true };
  const html = await blob.text();
  return html.length > MAX_FRAMED_HTML ? { tooLarge: true } : { html };
}

/** A content type without its parameters, in lower case ("" when there is none). */
function bareType(contentType: string | null | undefined): string {
  return (contentType ?? "").split(";")[0].trim().toLowerCase();
}

export type OpenPlan = { open: true; type: string } | { open: false };

/**
 * Whether a fetched document is opened: only when the answer is of the kind the caller expects
 * (a PDF as application/pdf, an image as that image type); anything else is saved, never opened.
 */
export function openPlan(expected: string, answeredType: string | null | undefined): OpenPlan {
  const type = documentType(expected);
  return type !== null && bareType(answeredType) === type ? { open: true, type } : { open: false };
}

/** The extension a kind's files carry (".pdf", ".png", …). */
export function kindExtension(kind: string): string {
  const k = kind.toLowerCase();
  return `.${k === "jpeg" ? "jpg" : k}`;
}

/** A name that ends with the kind's extension, so the system opens it as that kind. */
export function nameOfKind(name: string | null | undefined, kind: string, fallback = "document"): string {
  const base = safeFileName(name, fallback);
  const lower = base.toLowerCase();
  const extensions = kind.toLowerCase() === "jpg" || kind.toLowerCase() === "jpeg" ? [".jpg", ".jpeg"] : [kindExtension(kind)];
  return extensions.some((ext) => lower.endsWith(ext)) ? base : base + kindExtension(kind);
}

/** The file name of a Content-Disposition header, else null. */
export function dispositionFilename(header: string | null): string | null {
  if (!header) return null;
  const star = /filename\*\s*=\s*(?:UTF-8'')?([^;]+)/i.exec(header);
  if (star) {
    try {
      return sanitizeName(decodeURIComponent(star[1].trim().replace(/^"|"$/g, "")));
    } catch {
      // fall through to the plain name
    }
  }
  const plain = /filename\s*=\s*("([^"]*)"|[^;]+)/i.exec(header);
  const name = plain ? (plain[2] ?? plain[1]).trim() : "";
  return name ? sanitizeName(name) : null;
}

/** The name cleaned for a save, or null when nothing of it is left. */
function sanitizeName(name: string): string | null {
  return safeFileName(name, "") || null;
}
