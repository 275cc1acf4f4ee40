import { describe, expect, it } from "vitest";
import { dispositionFilename, nameOfKind } from "./document-kind";
import { MAX_FILE_NAME_BYTES, safeFileName } from "./file-name";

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
