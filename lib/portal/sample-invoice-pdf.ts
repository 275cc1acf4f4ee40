import { PDFDocument, StandardFonts, rgb, type PDFFont } from "pdf-lib";
import { pdfSafeText, type SampleInvoice } from "./sample-invoice";

const PAGE = { width: 600, height: 800 };
const MARGIN = 40;

/** Words laid out in lines no wider than `width` points. */
function wrap(text: string, font: PDFFont, size: number, width: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of text.split(/\s+/)) {
    const next = line ? `${line} ${word}` : word;
    if (line && font.widthOfTextAtSize(next, size) > width) {
      lines.push(line);
      line = word;
    } else line = next;
  }
  if (line) lines.push(line);
  return lines;
}

/** The sample invoice as a one-page PDF drawn in the page. */
export async function buildSampleInvoicePdf(s: SampleInvoice): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const page = doc.addPage([PAGE.width, PAGE.height]);
  const regular = await doc.embedFont(StandardFonts.Helvetica);
  const bold = await doc.embedFont(StandardFonts.HelveticaBold);
  const black = rgb(0.1, 0.1, 0.1);
  let y = PAGE.height - MARGIN - 18;
  const write = (text: string, x: number, at: number, size = 10, font = regular) =>
    page.drawText(pdfSafeText(text), { x, y: at, size, font, color: black });

  write(`Factura #${s.id}`, MARGIN, y, 18, bold);
  const right = (text: string, at: number) => {
    const safe = pdfSafeText(text);
    page.drawText(safe, { x: PAGE.width - MARGIN - regular.widthOfTextAtSize(safe, 10), y: at, size: 10, font: regular, color: black });
  };
  right(`Data: ${s.date}`, y);
  right(`Scadență: ${s.dueDate}`, y - 14);

  y -= 34;
  write(s.issuer, MARGIN, y, 11, bold);
  for (const line of wrap(pdfSafeText(`Adresa: ${s.address}`), regular, 10, 500)) {
    y -= 14;
    write(line, MARGIN, y);
  }
  for (const text of [`CUI: ${s.cui}`, `Reg. com.: ${s.regCom}`, "", `Client: ${s.client}`, `CUI Client: ${s.clientCui}`, ""]) {
    y -= 14;
    if (text) write(text, MARGIN, y);
  }
  s.lines.forEach((l, i) => {
    for (const line of wrap(pdfSafeText(`#${i + 1} ${l.name} - ${l.fiscalRisk} - Cant: ${l.quantity} - Preț: ${l.price} - Taxă: ${l.tax} - Total: ${l.total}`), regular, 10, 520)) {
      y -= 14;
      write(line, MARGIN, y);
    }
  });
  y -= 24;
  write(`Subtotal: ${s.subtotal} Lei`, MARGIN, y);
  y -= 16;
  write(`Total de plată: ${s.total} Lei`, MARGIN, y, 12, bold);
  y -= 16;
  write(`Total litere: ${s.totalInWords}`, MARGIN, y);
  return doc.save();
}
