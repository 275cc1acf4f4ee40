import { errorText } from "@/lib/api/error-text";
import type { ImportXmlResult, SpvSyncResult } from "@/lib/api/supplier-invoices";

export const ANAF_NOT_CONNECTED = "ANAF neconectat. Conectează-te în Setări → e-Factura.";

export function spvSuccessText(result: SpvSyncResult): string {
  const errors = Number(result.errors) || 0;
  return `Import SPV: ${result.imported} noi, ${result.skipped_duplicate} existente${errors > 0 ? `, ${errors} erori` : ""}.`;
}

/** The failure of a pull: the service's detail, with any connection problem told as one text. */
export function spvFailureText(error: unknown): string {
  const text = errorText(error, "Extragere SPV eșuată.");
  return text.includes("neconfigurat") || text.toLowerCase().includes("conect") ? ANAF_NOT_CONNECTED : text;
}

/** The success toast and, when files failed, the error toast with the first three reasons. */
export function importToasts(result: ImportXmlResult): { success: string; error: string | null } {
  const errors = Array.isArray(result.errors) ? result.errors : [];
  return {
    success: `Import XML/ZIP: ${result.imported} importate, ${result.duplicates} existente${errors.length > 0 ? `, ${errors.length} erori` : ""}.`,
    error: errors.length > 0 ? errors.slice(0, 3).join(" · ") : null,
  };
}
