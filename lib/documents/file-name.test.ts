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
    ["a direction override hiding the extension", "Factura\u202Efdp.exe", "Factura_fdp.exe"],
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
    ["a field with a line break and a direction override", builtFileName`Factura_${"A\n\u202eB"}.pdf`, "Factura_A__B.pdf"],
    ["a field that is nothing", builtFileName`${""}`, "document"],
    ["a field that is only a path up", builtFileName`${"../.."}`, ".._.."],
  ])("%s", (_label, built, expected) => {
    expect(built).toBe(expected);
  });
});
