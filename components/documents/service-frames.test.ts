import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";

// Every frame of the client that shows a document from the service goes through the one framing
// rule: its HTML in srcdoc behind the frame policy (`serviceFrameHtml`, over `withFramePolicy`),
// or, for a PDF or a raster image re-typed by `previewSource`, that blob's URL. A blob or an
// address of service HTML in a frame carries no policy and loads whatever the document names.

const ROOT = join(__dirname, "..", "..");

function sources(dir: string): string[] {
  return readdirSync(join(ROOT, dir), { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** The frames whose `src` is allowed, with the one expression each may show: a re-typed PDF or image. */
const TYPED_SOURCES: Record<string, string> = {
  "components/docvia/DocviaDocumentBrowser.tsx": "shownUrl",
};

/** Each JSX frame's opening tag: from "<iframe" to the ">" that closes it outside braces. */
function frameTags(text: string): string[] {
  const tags: string[] = [];
  for (let start = text.indexOf("<iframe"); start !== -1; start = text.indexOf("<iframe", start + 1)) {
    let depth = 0;
    let end = start;
    for (; end < text.length; end++) {
      const c = text[end];
      if (c === "{") depth++;
      else if (c === "}") depth--;
      else if (c === ">" && depth === 0) break;
    }
    tags.push(text.slice(start, end + 1));
  }
  return tags;
}

const files = [...sources("components"), ...sources("app")].map((path) => ({ path: relative(ROOT, join(ROOT, path)), text: readFileSync(join(ROOT, path), "utf8") }));

describe("the frames that show the service's documents", () => {
  it("finds the client's frames at all", () => {
    expect(files.flatMap((f) => frameTags(f.text)).length).toBeGreaterThanOrEqual(4);
  });

  it("put every HTML document behind the frame policy, and only a re-typed PDF or image in a frame's src", () => {
    const faults: string[] = [];
    for (const { path, text } of files) {
      for (const tag of frameTags(text)) {
        const srcDoc = /\bsrcDoc=\{([^]*?)\}\s/.exec(tag)?.[1];
        const src = /\bsrc=\{([^]*?)\}\s/.exec(tag)?.[1] ?? (/\bsrc="/.test(tag) ? "a fixed address" : undefined);
        if (srcDoc !== undefined && !/^serviceFrameHtml\(/.test(srcDoc.trim())) faults.push(`${path}: srcDoc without the frame policy: ${srcDoc}`);
        if (src !== undefined && TYPED_SOURCES[path] !== src.trim()) faults.push(`${path}: a frame's src that is not a re-typed PDF or image: ${src}`);
        if (srcDoc === undefined && src === undefined) faults.push(`${path}: a frame with neither srcDoc nor src: ${tag}`);
        if (srcDoc !== undefined && !/\bsandbox=/.test(tag)) faults.push(`${path}: a srcDoc frame without a sandbox`);
      }
    }
    expect(faults).toEqual([]);
  });

  it("draw no other kind of frame, nor one built by hand", () => {
    const faults = files.flatMap(({ path, text }) =>
      [/<(embed|object|frame|frameset)\b/, /createElement\(\s*["'](iframe|embed|object|frame)["']/, /\.srcdoc\s*=/, /\bsrcdoc=/, /\.src\s*=\s*URL\.createObjectURL/].filter((pattern) => pattern.test(text)).map((pattern) => `${path}: ${pattern}`),
    );
    expect(faults).toEqual([]);
  });
});
