import { describe, expect, it } from "vitest";
import { dispositionFilename, nameOfKind, openPlan, previewPlan, previewSource } from "./document-kind";
import { MAX_FRAMED_HTML } from "./frame-policy";

describe("what a fetched document may be shown as", () => {
  it.each([
    ["pdf", { type: "application/pdf", sandboxed: false }],
    ["PNG", { type: "image/png", sandboxed: false }],
    ["svg", { type: null, sandboxed: true }],
    ["html", { type: null, sandboxed: true }],
    ["xml", { type: null, sandboxed: true }],
    // Names an object holds of its own: kinds like any other unknown one.
    ["__proto__", { type: null, sandboxed: true }],
    ["constructor", { type: null, sandboxed: true }],
    ["toString", { type: null, sandboxed: true }],
    ["hasOwnProperty", { type: null, sandboxed: true }],
  ])("a %s preview", (kind, plan) => {
    expect(previewPlan(kind)).toEqual(plan);
  });

  it("frames a PDF or an image by its re-typed blob and everything else as text for the policy's srcdoc", async () => {
    const markup = '<img src="http://tracker.example/p.gif">';
    const pdf = await previewSource(new Blob([markup], { type: "text/html" }), "pdf");
    expect(pdf.html).toBeUndefined();
    expect(pdf.url).toMatch(/^blob:/);
    const typed = await (await fetch(pdf.url!)).blob();
    expect(typed.type).toBe("application/pdf");
    URL.revokeObjectURL(pdf.url!);
    for (const kind of ["html", "svg", "txt", "docx", "__proto__", "constructor", "valueOf"]) {
      expect(await previewSource(new Blob([markup], { type: "image/png" }), kind)).toEqual({ html: markup });
    }
    expect(openPlan("__proto__", "text/html")).toEqual({ open: false });
    expect(openPlan("constructor", "[object Object]")).toEqual({ open: false });
  });

  it.each([
    ["just under the limit", MAX_FRAMED_HTML, "html"],
    ["just over the limit", MAX_FRAMED_HTML + 1, "tooLarge"],
    ["far over the limit", 16 * 1024 * 1024, "tooLarge"],
  ])("frames a page %s, else offers it as a file", async (_label, bytes, shown) => {
    const page = `<p>${"x".repeat(bytes - 7)}</p>`;
    const source = await previewSource(new Blob([page]), "html");
    expect(Object.keys(source)).toEqual([shown]);
  });

  it("measures a page of letters that take two bytes by its bytes", async () => {
    const source = await previewSource(new Blob(["ș".repeat(MAX_FRAMED_HTML / 2 + 1)]), "txt");
    expect(source).toEqual({ tooLarge: true });
  });

  it("shows a PDF of any size from its blob", async () => {
    const source = await previewSource(new Blob([new Uint8Array(MAX_FRAMED_HTML + 1)]), "pdf");
    expect(source.url).toMatch(/^blob:/);
    URL.revokeObjectURL(source.url!);
  });

  it.each([
    ["a PDF", "pdf", "application/pdf", { open: true, type: "application/pdf" }],
    ["a PDF with parameters", "pdf", "Application/PDF; charset=binary", { open: true, type: "application/pdf" }],
    ["an image of the expected type", "png", "image/png", { open: true, type: "image/png" }],
    ["a JPEG asked as jpg", "jpg", "image/jpeg", { open: true, type: "image/jpeg" }],
    ["HTML where a PDF was asked", "pdf", "text/html; charset=utf-8", { open: false }],
    ["SVG where a PDF was asked", "pdf", "image/svg+xml", { open: false }],
    ["SVG where an image was asked", "png", "image/svg+xml", { open: false }],
    ["another image type than asked", "png", "image/gif", { open: false }],
    ["an answer without a type", "pdf", null, { open: false }],
    ["an empty type", "pdf", "", { open: false }],
    ["bytes of no declared kind", "pdf", "application/octet-stream", { open: false }],
    ["a kind that is never opened", "html", "text/html", { open: false }],
  ])("opens %s only as the kind expected", (_label, kind, answered, plan) => {
    expect(openPlan(kind, answered)).toEqual(plan);
  });

  it.each([
    ["Contract-CTR-1.pdf", "pdf", "Contract-CTR-1.pdf"],
    ["chitanta", "pdf", "chitanta.pdf"],
    [null, "pdf", "document.pdf"],
    ["scan.JPEG", "jpg", "scan.JPEG"],
    ["poza", "jpeg", "poza.jpg"],
    ["pagina.html", "pdf", "pagina.html.pdf"],
  ])("names %j as a %s file: %s", (name, kind, expected) => {
    expect(nameOfKind(name, kind)).toBe(expected);
  });

  it.each([
    ['attachment; filename="Jurnal_2026-11.csv"', "Jurnal_2026-11.csv"],
    ["attachment; filename*=UTF-8''Fi%C8%99%C4%83.pdf", "Fișă.pdf"],
    ['attachment; filename="../../etc/passwd"', "passwd"],
    ["inline", null],
    [null, null],
  ])("the saved name of %j", (header, name) => {
    expect(dispositionFilename(header)).toBe(name);
  });
});
