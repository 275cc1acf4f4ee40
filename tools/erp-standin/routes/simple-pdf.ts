/**
 * A one-page PDF of plain text lines (Helvetica, WinAnsi), small but complete: a reader opens it
 * and extracts the text. Romanian letters outside WinAnsi are written without their diacritics.
 */
const FOLD: Record<string, string> = { ă: "a", Ă: "A", â: "â", Â: "Â", î: "î", Î: "Î", ș: "s", Ș: "S", ş: "s", Ş: "S", ț: "t", Ț: "T", ţ: "t", Ţ: "T" };

function pdfText(line: string): string {
  const folded = [...line].map((c) => FOLD[c] ?? c).join("");
  return folded.replace(/[^\x20-\x7e\u00a0-\u00ff]/g, "?").replace(/([\\()])/g, "\\$1");
}

export function simplePdf(lines: string[]): Buffer {
  const content = ["BT", "/F1 11 Tf", "50 800 Td", "14 TL", ...lines.map((l, i) => `${i === 0 ? "" : "T* "}(${pdfText(l)}) Tj`), "ET"].join("\n");
  const body = Buffer.from(content, "latin1");
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
    null,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  ];
  const chunks: Buffer[] = [Buffer.from("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", "latin1")];
  let length = chunks[0].length;
  const offsets: number[] = [];
  objects.forEach((object, index) => {
    offsets.push(length);
    const chunk =
      object === null
        ? Buffer.concat([Buffer.from(`${index + 1} 0 obj\n<< /Length ${body.length} >>\nstream\n`, "latin1"), body, Buffer.from("\nendstream\nendobj\n", "latin1")])
        : Buffer.from(`${index + 1} 0 obj\n${object}\nendobj\n`, "latin1");
    chunks.push(chunk);
    length += chunk.length;
  });
  const xref = [`xref\n0 ${objects.length + 1}\n`, "0000000000 65535 f \n", ...offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`)].join("");
  chunks.push(Buffer.from(`${xref}trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${length}\n%%EOF\n`, "latin1"));
  return Buffer.concat(chunks);
}
