/** The number typed in the form ("FV-0042" → 42); none for text without digits or for zero. */
export function typedInvoiceNumber(typed: string | null | undefined): number | undefined {
  const digits = (typed ?? "").replace(/\D+/g, "");
  if (!digits) return undefined;
  const n = Number.parseInt(digits, 10);
  return Number.isSafeInteger(n) && n > 0 ? n : undefined;
}
