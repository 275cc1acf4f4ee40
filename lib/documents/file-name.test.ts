import { describe, expect, it } from "vitest";
import { dispositionFilename, nameOfKind } from "./document-kind";
import { declarationFileName } from "@/lib/accounting/format";
import { exportFileName } from "@/lib/analytics/kit";
import { offerPdfFileName } from "@/lib/api/offers";
import { ownPayslipFileName } from "@/lib/api/hr";
import { publicPdfFileName } from "@/lib/portal/public-invoice";
import { archiveFileName } from "@/lib/purchases/archive-range";
import { supplierInvoicePdfName } from "@/lib/purchases/supplier-invoice";
import { builtFileName, MAX_FILE_NAME_BYTES, safeFileName } from "./file-name";

const bytes = (text: string) => new TextEncoder().encode(text).length;

describe("the name a file is saved under", () => {
  it.each([
    ["a plain name", "Factura_FCT-0001.pdf", "Factura_FCT-0001.pdf"],
    ["diacritics and blanks inside", "Fișă de post 2026.pdf", "Fișă de post 2026.pdf"],
    ["a line break inside", "bon\n.html", "bon_.html"],
    ["CR LF inside", "Contract\r\n.html", "Contract__.html"],
    ["a tab, NUL and DEL", "a\tb\u0000c\u007fd.pdf", "a_b_c_d.pdf"],
    ["a C1 control", "a\u0085b.pdf", "a_b.pdf"],
    ["a line separator", "a\u2028b.pdf", "a_b.pdf"],
    ["a direction override hiding the extension", "Factura\u202Efdp.exe", "Facturafdp.exe"],
    ["zero-width characters and a byte-order mark", "ra\u200Bport\u2060\uFEFF.pdf", "raport.pdf"],
    ["breaks at the ends", "\r\nraport.csv\n", "raport.csv"],
    ["a path up", "../../etc/passwd", "passwd"],
    ["a Windows path", "C:\\Users\\ana\\Desktop\\x.pdf", "x.pdf"],
    ["a trailing separator", "dosar/", "document"],
    ["only dots", "..", "document"],
    ["only blanks and breaks", " \n\t ", "document"],
    ["nothing", "", "document"],
    ["no name at all", null, "document"],
  ])("%s", (_label, name, saved) => {
    expect(safeFileName(name)).toBe(saved);
  });

  // Each of these shows as a blank; a run of them would hide the real extension.
  it.each([" ", "\u00a0", "\u1680", "\u2003", "\u200a", "\u202f", "\u205f", "\u3000", "\u2800"])(
    "makes a run of the blank U+%s one space",
    (blank) => {
      const run = blank.repeat(40);
      expect(safeFileName(`factura.pdf${run}.exe`)).toBe("factura.pdf .exe");
      expect(safeFileName(`Factura${blank}FCT.pdf`)).toBe("Factura FCT.pdf");
      expect(safeFileName(`${run}raport.pdf${run}`)).toBe("raport.pdf");
      expect(nameOfKind(`factura.pdf${run}`, "exe")).toBe("factura.pdf.exe");
    },
  );

  it("makes one space of blanks of several kinds with invisible characters between them", () => {
    expect(safeFileName("a \u00a0\u200b\u3000\u2800 b.pdf")).toBe("a b.pdf");
  });

  it("uses the fallback it is given", () => {
    expect(safeFileName(undefined, "Chitanta.pdf")).toBe("Chitanta.pdf");
  });

  it.each([
    ["a long ASCII name", `${"a".repeat(400)}.pdf`],
    ["a long name of two-byte letters", `${"ș".repeat(300)}.pdf`],
    ["a long name of emoji", `${"📄".repeat(120)}.pdf`],
  ])("shortens %s to what a file system takes, keeping the extension", (_label, name) => {
    const saved = safeFileName(name);
    expect(bytes(saved)).toBeLessThanOrEqual(MAX_FILE_NAME_BYTES);
    expect(saved.endsWith(".pdf")).toBe(true);
    expect(saved).not.toContain("\uFFFD");
    expect(name.startsWith(saved.slice(0, -4))).toBe(true);
  });

  it.each([
    ["a plain name with a break", 'attachment; filename="bon\n.html"', "bon_.html"],
    ["an encoded break", "attachment; filename*=UTF-8''Contract%0A.html", "Contract_.html"],
    ["an encoded CR LF and a path", "attachment; filename*=UTF-8''..%2F..%2Fa%0D%0Ab.pdf", "a__b.pdf"],
    ["only a break", "attachment; filename*=UTF-8''%0A", null],
  ])("reads the name a service answer gives: %s", (_label, header, saved) => {
    expect(dispositionFilename(header)).toBe(saved);
  });

  it("cleans the name the window is handed with an opened document", () => {
    expect(nameOfKind("Contract\n", "pdf")).toBe("Contract.pdf");
    expect(nameOfKind("scan\r\n2026", "png")).toBe("scan__2026.png");
  });

  // Unicode's default-ignorable code points (the program's rule lists the same ranges).
  const INVISIBLE: [number, number][] = [
    [0x00ad, 0x00ad], [0x034f, 0x034f], [0x061c, 0x061c], [0x115f, 0x1160], [0x17b4, 0x17b5],
    [0x180b, 0x180f], [0x200b, 0x200f], [0x202a, 0x202e], [0x2060, 0x206f], [0x3164, 0x3164],
    [0xfe00, 0xfe0f], [0xfeff, 0xfeff], [0xffa0, 0xffa0], [0xfff0, 0xfff8], [0x1bca0, 0x1bca3],
    [0x1d173, 0x1d17a], [0xe0000, 0xe0fff],
  ];

  it("keeps no character that shows as nothing, on a link's save and on an opened document", () => {
    const kept: string[] = [];
    for (const [first, last] of INVISIBLE) {
      for (let c = first; c <= last; c++) {
        const hidden = String.fromCodePoint(c);
        kept.push(safeFileName(`fac${hidden}tura.pdf`), nameOfKind(`fac${hidden}tura`, "pdf"));
      }
    }
    expect(new Set(kept)).toEqual(new Set(["factura.pdf"]));
  });

  it.each([
    ["a combining grapheme joiner, a Hangul filler and a variation selector", "raport\u034F\u3164\uFE0F.pdf", "raport.pdf"],
    ["a musical symbol's invisible format character", "Factura\u{1D173}.pdf", "Factura.pdf"],
    ["tag characters", "\u{E0001}tag\u{E007F}.pdf", "tag.pdf"],
    ["a soft hyphen, the Mongolian vowel separator and the deprecated format characters", "a\u00ADb\u180Ec\u206A\u206F.pdf", "abc.pdf"],
    ["only invisible characters", "\u2060\u00AD", "document"],
    ["letters beside them", "a\u00AC\u00AE\u034E\u3165b.pdf", "a\u00AC\u00AE\u034E\u3165b.pdf"],
    ["a one-dot leader before the real extension", "factura.pdf\u2024html", "factura.pdf.html"],
    ["a small full stop", "factura\uFE52exe", "factura.exe"],
    ["a fullwidth full stop", "factura\uFF0Epdf", "factura.pdf"],
    ["only look-alike dots", "\u2024\uFF0E", "document"],
  ])("%s", (_label, name, saved) => {
    expect(safeFileName(name)).toBe(saved);
  });

  it("reads a look-alike dot as a dot when it gives an opened document its kind", () => {
    expect(nameOfKind("scan\uFF0Epdf", "pdf")).toBe("scan.pdf");
    expect(nameOfKind("factura.pdf\u2024html", "pdf")).toBe("factura.pdf.html.pdf");
    expect(dispositionFilename("attachment; filename*=UTF-8''factura.pdf%E2%80%A4html%C2%AD")).toBe("factura.pdf.html");
  });
});

describe("the names the client builds from a record's fields", () => {
  // A code or a number that holds "/" or "\" is one name, never a folder and the rest of it.
  it.each([
    ["a lot's QR", builtFileName`QR-${"LOT/2026:07"}.png`, "QR-LOT_2026_07.png"],
    ["an invoice", builtFileName`Factura_${"FCT/2026/0001"}.pdf`, "Factura_FCT_2026_0001.pdf"],
    ["an invoice with its receipts", builtFileName`Factura_${"FCT\\0001"}_cu_chitante.pdf`, "Factura_FCT_0001_cu_chitante.pdf"],
    ["a receipt", builtFileName`Chitanta_${"CH/12"}.pdf`, "Chitanta_CH_12.pdf"],
    ["a contract", builtFileName`contract-${"CTR/2026/3"}.pdf`, "contract-CTR_2026_3.pdf"],
    ["an offer", offerPdfFileName("OF/2026/9"), "Oferta_OF_2026_9.pdf"],
    ["a public invoice", publicPdfFileName("FCT/7", "tok"), "Factura_FCT_7.pdf"],
    ["a public invoice without a number", publicPdfFileName(null, "tok/x"), "Factura_tok_x.pdf"],
    ["a received invoice", supplierInvoicePdfName("F/12\\3"), "F-12_3.pdf"],
    ["a payslip", ownPayslipFileName({ year: 2026, month: 3 }), "Fluturas-2026-03.pdf"],
    ["a declaration", declarationFileName("D/300", 2026, 7), "D_300_2026_07.xml"],
    ["an export of a period", exportFileName("2026/01/01", "2026-01-31", "csv"), "analize_2026_01_01_2026-01-31.csv"],
    ["an archive of a period", archiveFileName("2026-01-01", "2026-01-31"), "facturi-primite_2026-01-01_2026-01-31.zip"],
    ["a field with a line break and a direction override", builtFileName`Factura_${"A\n\u202eB"}.pdf`, "Factura_A_B.pdf"],
    ["a field that is nothing", builtFileName`${""}`, "document"],
    ["a field that is only a path up", builtFileName`${"../.."}`, ".._.."],
  ])("%s", (_label, built, expected) => {
    expect(built).toBe(expected);
  });
});
