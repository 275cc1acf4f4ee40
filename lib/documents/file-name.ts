/**
 * The one rule for every file name the client hands to a save (a link's `download`, the
 * window's "#name"), whatever gave the name: a Content-Disposition header, a record, an upload.
 * A line break or another control character in a name can break the save in the engine (and
 * what happens after a failed save is not ours to choose), a separator can point it into
 * another folder, and a name longer than a file system takes cannot be saved at all.
 */

/** Room under the 255 bytes most file systems allow, for the " (1)" a save adds to a name taken. */
export const MAX_FILE_NAME_BYTES = 200;

// C0 and C1 controls, DEL, line and paragraph separators.
const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/gu;

// Unicode's default-ignorable code points show as nothing: among them the bidirectional
// controls that would show "fdp.exe" as "exe.pdf", the zero-width characters, the variation
// selectors and the tag characters. They go from a name (the program's own rule removes the same).
const INVISIBLE = /\p{Default_Ignorable_Code_Point}/gu;

// Dots that only look like one ("factura.pdf\u2024html"): whoever reads the extension must see a dot.
const DOT_LOOKALIKE = /[\u2024\ufe52\uff0e]/gu;

// What shows as a blank: the space separators and the braille blank. A run of them is one
// space, so no run of blanks pushes the real extension out of sight ("factura.pdf", 40 blanks,
// ".exe"); the program's own rule does the same.
const BLANKS = /[\u0020\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000\u2800]+/gu;

const encoder = new TextEncoder();
const byteLength = (text: string) => encoder.encode(text).length;

/** The text cut to at most `bytes` UTF-8 bytes, never inside a character. */
function cutToBytes(text: string, bytes: number): string {
  let out = "";
  let used = 0;
  for (const char of text) {
    const size = byteLength(char);
    if (used + size > bytes) break;
    used += size;
    out += char;
  }
  return out;
}

/** A name that keeps its extension when it is too long to save. */
function cutName(name: string): string {
  if (byteLength(name) <= MAX_FILE_NAME_BYTES) return name;
  const dot = name.lastIndexOf(".");
  const extension = dot > 0 && name.length - dot <= 16 ? name.slice(dot) : "";
  return cutToBytes(name.slice(0, name.length - extension.length), MAX_FILE_NAME_BYTES - byteLength(extension)).trimEnd() + extension;
}

/**
 * A name fit to save under: only the part after the last separator is kept, blanks at the
 * ends go, a run of blanks within is one space, controls within become "_", characters that
 * show as nothing go, a dot's look-alike is a dot, and a long name is shortened keeping its
 * extension.
 * A name that is nothing after that (empty, ".", "..") gives the fallback.
 */
export function safeFileName(name: string | null | undefined, fallback = "document"): string {
  const plain = (name ?? "").replace(INVISIBLE, "").replace(DOT_LOOKALIKE, ".").replace(BLANKS, " ");
  const last = (plain.split(/[\\/]/).pop() ?? "").trim().replace(CONTROL, "_").trim();
  if (!last || /^\.+$/.test(last)) return fallback;
  return cutName(last);
}

// What no file system takes inside a name; in a record's field it is part of the code
// ("LOT/2026:07", "FCT/2026/0001"), never a folder.
const NOT_IN_A_NAME = /[\\/:*?"<>|]/g;

/**
 * A file name the client builds from a record's fields, written as a template:
 * `` builtFileName`QR-${lot.code}.png` `` gives "QR-LOT_2026_07.png" for the code "LOT/2026:07".
 * Each field's separators (and the other characters no file system takes) become "_" before
 * the name rule runs, which would otherwise keep only what follows a field's last "/".
 */
export function builtFileName(parts: TemplateStringsArray, ...fields: unknown[]): string {
  const name = parts.reduce((out, part, i) => out + part + (i < fields.length ? String(fields[i] ?? "").replace(NOT_IN_A_NAME, "_") : ""), "");
  return safeFileName(name);
}
