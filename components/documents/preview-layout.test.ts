import { describe, expect, it } from "vitest";
import { previewPdfName, previewScale } from "./preview-layout";

describe("the document preview", () => {
  it.each([
    [1000, 680 / 794],
    [500, 468 / 794],
    [200, 220 / 794],
  ])("a panel %d px wide scales the A4 page to %f", (panel, scale) => {
    expect(previewScale(panel)).toBeCloseTo(scale, 10);
  });

  it.each([
    ["invoice", "FCT-0043", "Factura_FCT-0043.pdf"],
    ["with_receipts", "F/2026 12", "Factura_F_2026_12_cu_chitante.pdf"],
    ["receipts", "A\\\\ B", "Chitante_A_B.pdf"],
    ["invoice", "", "Factura_factura.pdf"],
  ] as const)("%s of %j is saved as %s", (mode, number, name) => {
    expect(previewPdfName(mode, number)).toBe(name);
  });
});
