/**
 * A small but well-formed PDF: one A4 page of Helvetica text lines, with a correct
 * cross-reference table, so viewers and PDF libraries open it like the service's own.
 */
export function simplePdf(title: string, lines: readonly string[]): Buffer {
  // WinAnsi has no ș/ț; their cedilla forms and plain letters keep the text readable.
  const ansi = (s: string) =>
    s
      .replace(/[șş]/g, "s")
      .replace(/[ȘŞ]/g, "S")
      .replace(/[țţ]/g, "t")
      .replace(/[ȚŢ]/g, "T")
      .replace(/[ăâ]/g, (c) => (c === "ă" ? "a" : "â"))
      .replace(/Ă/g, "A")
      .replace(/[^\x20-\x7e\xa0-\xff]/g, "?");
  const esc = (s: string) => ansi(s).replace(/[\\()]/g, (c) => `\\${c}`);
  const body = [`BT /F1 18 Tf 56 780 Td (${esc(title)}) Tj ET`];
  lines.slice(0, 40).forEach((line, i) => body.push(`BT /F1 11 Tf 56 ${750 - i * 16} Td (${esc(line)}) Tj ET`));
  const stream = Buffer.from(body.join("\n"), "latin1");
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    null,
  ];
  const chunks: Buffer[] = [Buffer.from("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", "latin1")];
  let length = chunks[0].length;
  const offsets: number[] = [];
  objects.forEach((object, i) => {
    offsets.push(length);
    const piece =
      object === null
        ? Buffer.concat([Buffer.from(`${i + 1} 0 obj\n<< /Length ${stream.length} >>\nstream\n`, "latin1"), stream, Buffer.from("\nendstream\nendobj\n", "latin1")])
        : Buffer.from(`${i + 1} 0 obj\n${object}\nendobj\n`, "latin1");
    chunks.push(piece);
    length += piece.length;
  });
  const xref = [`xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`, ...offsets.map((o) => `${String(o).padStart(10, "0")} 00000 n \n`)].join("");
  chunks.push(Buffer.from(`${xref}trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${length}\n%%EOF\n`, "latin1"));
  return Buffer.concat(chunks);
}

export function pdfReply(bytes: Buffer, fileName: string) {
  return {
    status: 200,
    body: bytes,
    headers: { "Content-Type": "application/pdf", "Content-Disposition": `attachment; filename="${fileName}"` },
  };
}
