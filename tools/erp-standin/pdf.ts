/**
 * A small but real PDF: one or more A4 pages of Helvetica text lines, with a correct cross-reference
 * table, so viewers and `pdftotext` open what the stand-in hands out as documents.
 * Text outside Latin-1 (ș, ț, ă are in WinAnsi only partly) is folded to its base letter.
 */

const FOLD: Record<string, string> = { ș: "s", ş: "s", Ș: "S", Ş: "S", ț: "t", ţ: "t", Ț: "T", Ţ: "T", ă: "a", Ă: "A", "–": "-", "—": "-", "„": '"', "”": '"', "’": "'" };

function pdfText(text: string): string {
  const folded = [...text].map((ch) => FOLD[ch] ?? (ch.charCodeAt(0) > 255 ? "?" : ch)).join("");
  return folded.replace(/[\\()]/g, (c) => `\\${c}`);
}

const LINES_PER_PAGE = 48;

export function pdfDocument(title: string, lines: string[] = []): Buffer {
  const all = [title, "", ...lines];
  const pages: string[][] = [];
  for (let i = 0; i < all.length; i += LINES_PER_PAGE) pages.push(all.slice(i, i + LINES_PER_PAGE));
  if (pages.length === 0) pages.push([title]);

  const objects: string[] = [];
  // push answers the new length, which is the object's number.
  const add = (body: string) => objects.push(body);
  const catalog = add("");
  const pagesObj = add("");
  const font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const kids: number[] = [];
  for (const page of pages) {
    const ops = ["BT", "/F1 11 Tf", "14 TL", "50 800 Td", ...page.map((line) => `(${pdfText(line)}) '`), "ET"].join("\n");
    const content = add(`<< /Length ${Buffer.byteLength(ops, "latin1")} >>\nstream\n${ops}\nendstream`);
    kids.push(add(`<< /Type /Page /Parent ${pagesObj} 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 ${font} 0 R >> >> /Contents ${content} 0 R >>`));
  }
  objects[catalog - 1] = `<< /Type /Catalog /Pages ${pagesObj} 0 R >>`;
  objects[pagesObj - 1] = `<< /Type /Pages /Kids [${kids.map((k) => `${k} 0 R`).join(" ")}] /Count ${kids.length} >>`;

  let out = "%PDF-1.4\n";
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(Buffer.byteLength(out, "latin1"));
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = Buffer.byteLength(out, "latin1");
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) out += `${String(offset).padStart(10, "0")} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, "latin1");
}
