import { isAwaitingAnaf } from "./status";

/**
 * Asks ANAF now about every listed invoice it is still processing, all at once;
 * one failure does not stop the others. Answers how many were asked.
 */
export async function syncAwaitingStatuses(
  invoices: readonly { id: number; efactura_status?: string | null }[],
  refresh: (id: number) => Promise<unknown>,
): Promise<number> {
  const awaiting = invoices.filter((i) => isAwaitingAnaf(i.efactura_status));
  await Promise.all(awaiting.map((i) => refresh(i.id).catch(() => undefined)));
  return awaiting.length;
}

/** The page's search: customer, number or tax id containing the text, any case. */
export function matchesEfacturaSearch(
  invoice: { client_name?: string | null; document_number?: string | null; client_cui?: string | null },
  text: string,
): boolean {
  const needle = text.trim().toLocaleLowerCase("ro-RO");
  if (!needle) return true;
  return [invoice.client_name, invoice.document_number, invoice.client_cui].some((v) =>
    (v ?? "").toLocaleLowerCase("ro-RO").includes(needle),
  );
}

/** "1234.50 RON": two decimals with a point, then the currency code. */
export function plainTotal(total: string | number | null | undefined, currency: string | null | undefined): string {
  const n = Number(total);
  return `${(Number.isFinite(n) ? n : 0).toFixed(2)} ${currency || "RON"}`;
}
