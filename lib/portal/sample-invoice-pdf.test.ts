// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PDFDict, PDFDocument, PDFName } from "pdf-lib";
import { describe, expect, it } from "vitest";
import { SAMPLE_INVOICE, pdfSafeText } from "./sample-invoice";
import { buildSampleInvoicePdf } from "./sample-invoice-pdf";

describe("the sample invoice PDF", () => {
  it.each([
    ["Scadență: Preț Taxă Total de plată", "Scadenta: Pret Taxa Total de plata"],
    ["ĂȘȚ şţ ŞŢ", "AST st ST"],
    ["Câmpina, Bârlad, Înscris", "Câmpina, Bârlad, Înscris"],
  ])("writes %j as %j", (text, safe) => {
    expect(pdfSafeText(text)).toBe(safe);
  });

  it("draws one 600 × 800 page in Helvetica and Helvetica-Bold, with every label and line readable back", async () => {
    const bytes = await buildSampleInvoicePdf(SAMPLE_INVOICE);
    const doc = await PDFDocument.load(bytes);
    expect(doc.getPageCount()).toBe(1);
    const page = doc.getPage(0);
    expect(page.getSize()).toEqual({ width: 600, height: 800 });
    const fonts = page.node.Resources()!.lookup(PDFName.of("Font"), PDFDict);
    const names = fonts.keys().map((k) => fonts.lookup(k, PDFDict).get(PDFName.of("BaseFont"))!.toString());
    expect([...new Set(names)].sort()).toEqual(["/Helvetica", "/Helvetica-Bold"]);

    const dir = mkdtempSync(join(tmpdir(), "sample-pdf-"));
    writeFileSync(join(dir, "f.pdf"), bytes);
    const text = execFileSync("pdftotext", ["-layout", join(dir, "f.pdf"), "-"], { encoding: "utf8" });
    for (const expected of [
      "Factura #DEMO-0001",
      "Data: 18.12.2026",
      "Scadenta: 02.01.2027",
      "Adresa: Str. Fabricii nr. 12",
      "CUI: RO16000001",
      "Reg. com.: J40/1234/2015",
      "Client: Alfa Distributie Marasti SRL",
      "CUI Client: RO16000010",
      "#1 Ciment Portland 40kg - risc fiscal scazut - Cant: 20 - Pret: 32.50 - Taxa: 136.50 - Total: 786.50",
      "#2 Manopera zidarie",
      "Subtotal: 1330.00 Lei",
      "Total de plata: 1609.30 Lei",
      "Total litere: O mie sase sute noua lei si treizeci bani",
    ]) {
      expect(text).toContain(expected);
    }
    // The long address wraps onto a second line within the page.
    expect(text).toMatch(/Adresa: .*\n.*birou 304/);
  });
});
