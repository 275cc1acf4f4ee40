// @vitest-environment node
// The marks of the client's own texts (emoji, pictographs, flags) against the shipped emoji font:
// every one must be drawn by it, in the program's window too, where a missing one is a box.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { create, type Font } from "fontkit";
import ts from "typescript";
import { clientCountries, countryFlag } from "@/components/clients/client-form";
import { countryCodes, countryFlagEmoji } from "@/lib/vignette/countries";

const ROOT = resolve(__dirname, "..");
const FACES_CSS = resolve(ROOT, "node_modules/@fontsource/noto-emoji/400.css");
const MARK = /\p{Extended_Pictographic}|\p{Regional_Indicator}/u;
const EMOJI_STYLE = "\u{FE0F}";

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.(test|d)\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** The texts a file shows: its strings, template pieces and JSX text (comments are not texts). */
function textsOf(path: string): string[] {
  const source = ts.createSourceFile(path, readFileSync(path, "utf8"), ts.ScriptTarget.Latest, false, path.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const texts: string[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isStringLiteralLike(node) || ts.isTemplateLiteralToken(node) || ts.isJsxText(node)) texts.push(node.text);
    ts.forEachChild(node, visit);
  };
  visit(source);
  return texts;
}

/** Every mark as the texts write it (one grapheme: "⚠", "🇷🇴"), with the files that use it. */
function textMarks(): Map<string, Set<string>> {
  const segmenter = new Intl.Segmenter("ro", { granularity: "grapheme" });
  const marks = new Map<string, Set<string>>();
  for (const path of ["app", "components", "lib"].flatMap((dir) => sourceFiles(join(ROOT, dir)))) {
    for (const text of textsOf(path).filter((t) => MARK.test(t))) {
      for (const { segment } of segmenter.segment(text)) {
        if (!MARK.test(segment)) continue;
        if (!marks.has(segment)) marks.set(segment, new Set());
        marks.get(segment)!.add(relative(ROOT, path));
      }
    }
  }
  return marks;
}

interface Face {
  file: string;
  covers(code: number): boolean;
  font: Font;
}

/** The emoji font's faces as the client's style sheet loads them: each piece with its range. */
function emojiFaces(): Face[] {
  const css = readFileSync(FACES_CSS, "utf8");
  return [...css.matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body]) => {
    const file = /url\(([^)]+\.woff2)\)/.exec(body)![1];
    const ranges = /unicode-range:\s*([^;]+);/.exec(body)![1].split(",").map((part) => {
      const [from, to] = part.trim().replace(/^U\+/i, "").split("-").map((n) => parseInt(n, 16));
      return [from, to ?? from] as const;
    });
    return {
      file,
      covers: (code: number) => ranges.some(([a, b]) => code >= a && code <= b),
      font: create(readFileSync(resolve(dirname(FACES_CSS), file))) as Font,
    };
  });
}

/** What is wrong with drawing the mark; null when a face of the shipped font draws it whole. */
function fault(mark: string, faces: Face[]): string | null {
  // The window (WebKitGTK) draws a mark followed by the emoji-style selector as a missing glyph
  // in any font without colour glyphs, this one or the system's: the shipped font draws marks
  // in the text style, so the texts write them without it.
  if (mark.includes(EMOJI_STYLE)) return "carries U+FE0F: the window draws it as a box";
  const base = mark.codePointAt(0)!;
  const face = faces.find((f) => f.covers(base) && f.font.hasGlyphForCodePoint(base));
  if (!face) return `no face of the shipped font holds U+${base.toString(16).toUpperCase()}`;
  const glyphs = face.font.layout(mark).glyphs;
  if (glyphs.some((g) => g.id === 0)) return `${face.file} draws a missing glyph`;
  // A flag is one glyph: two letters side by side are no flag.
  if (/\p{Regional_Indicator}/u.test(mark) && glyphs.length !== 1) return `${face.file} draws ${glyphs.length} glyphs`;
  return null;
}

describe("the marks of the client's texts in the shipped emoji font", () => {
  const faces = emojiFaces();

  it("is the font after the client's letters, loaded by the layout", () => {
    expect(readFileSync(resolve(ROOT, "app/globals.css"), "utf8")).toMatch(/--font-sans:\s*"Inter Variable",\s*"Noto Emoji",/);
    expect(readFileSync(resolve(ROOT, "app/layout.tsx"), "utf8")).toContain('import "@fontsource/noto-emoji/400.css";');
  });

  it("draws every mark of the texts", () => {
    const marks = textMarks();
    // The scan finds the marks: a few the screens are known to show.
    for (const known of ["🛎", "⚠", "🥇", "📦"]) expect([...marks.keys()]).toContain(known);
    const faults = [...marks].flatMap(([mark, files]) => {
      const wrong = fault(mark, faces);
      return wrong ? [`${mark} (${[...files].join(", ")}): ${wrong}`] : [];
    });
    expect(faults).toEqual([]);
  });

  it("draws the flag of every country the pages name", () => {
    const flags = new Set([...countryCodes.map((code) => countryFlagEmoji(code)), ...clientCountries.map(({ code }) => countryFlag(code))]);
    const faults = [...flags].flatMap((flag) => {
      const wrong = fault(flag, faces);
      return wrong ? [`${flag}: ${wrong}`] : [];
    });
    expect(faults).toEqual([]);
  });

  it("tells a mark the font lacks and one written with the emoji-style selector", () => {
    expect(fault("\u{1F6CE}", faces)).toBeNull();
    expect(fault("\u{1F6CE}\u{FE0F}", faces)).toMatch(/U\+FE0F/);
    // U+1FAFF is no emoji yet: no font has it.
    expect(fault("\u{1FAFF}", faces)).toMatch(/no face/);
  });
});
