/** An A4 page at 96 dpi, and a receipt page. */
export const INVOICE_PAGE = { width: 794, height: 1123 } as const;
export const RECEIPT_PAGE = { width: 559, height: 794 } as const;

/** The scale of a page frame: the panel width less 32 px, kept between 220 and 680 px wide. */
export function previewScale(panelWidth: number, pageWidth: number = INVOICE_PAGE.width): number {
  const width = Math.min(680, Math.max(220, panelWidth - 32));
  return width / pageWidth;
}

export type PreviewMode = "invoice" | "with_receipts" | "receipts";

/** The saved file's name; runs of "/", "\" or white space become "_". */
export function previewPdfName(mode: PreviewMode, documentNumber: string | null | undefined): string {
  const n = documentNumber || "factura";
  const name = mode === "invoice" ? `Factura_${n}.pdf` : mode === "with_receipts" ? `Factura_${n}_cu_chitante.pdf` : `Chitante_${n}.pdf`;
  return name.replace(/[/\\\s]+/g, "_");
}
