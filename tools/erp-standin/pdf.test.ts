import { describe, expect, it } from "vitest";
import { pdfDocument } from "./pdf";

describe("the stand-in's PDF documents", () => {
  it("carry a header, a cross-reference table that points at every object, and one page per 48 lines", () => {
    const bytes = pdfDocument("Raport (test)", Array.from({ length: 60 }, (_, i) => `Linia ${i}`));
    const text = bytes.toString("latin1");
    expect(text.startsWith("%PDF-1.4\n")).toBe(true);
    expect(text.trimEnd().endsWith("%%EOF")).toBe(true);
    const offsets = [...text.matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
    offsets.forEach((offset, i) => expect(text.slice(offset).startsWith(`${i + 1} 0 obj`)).toBe(true));
    const xref = Number(/startxref\n(\d+)/.exec(text)![1]);
    expect(text.slice(xref).startsWith("xref")).toBe(true);
    expect(text).toContain("/Count 2");
    // Parentheses are escaped, so they cannot end the text string early.
    expect(text).toContain("(Raport \\(test\\)) '");
  });
});
