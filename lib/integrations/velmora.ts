import type { VelmoraCleanup, VelmoraConnectRequest } from "@/lib/api/velmora";

export interface VelmoraForm {
  base_url: string;
  api_key: string;
  webhook_secret: string;
  vat_rate: string;
  shop_slug: string;
}

export const defaultVelmoraForm: VelmoraForm = { base_url: "", api_key: "", webhook_secret: "", vat_rate: "9", shop_slug: "velmora" };

export function canConnectVelmora(form: VelmoraForm): boolean {
  return [form.base_url, form.api_key, form.webhook_secret].every((v) => v.trim() !== "");
}

/** Trimmed fields; a VAT rate that is not a number is 0, an empty shop identifier "velmora". */
export function velmoraConnectBody(form: VelmoraForm): VelmoraConnectRequest {
  const vat = Number(form.vat_rate.trim().replace(",", "."));
  return {
    base_url: form.base_url.trim(),
    api_key: form.api_key.trim(),
    webhook_secret: form.webhook_secret.trim(),
    vat_rate: form.vat_rate.trim() !== "" && Number.isFinite(vat) ? vat : 0,
    shop_slug: form.shop_slug.trim() || "velmora",
  };
}

/** A dry run with nothing to delete and nothing kept needs no confirmation. */
export function cleanupNeedsConfirmation(dryRun: VelmoraCleanup): boolean {
  return dryRun.orders > 0 || (dryRun.skipped_issued ?? []).length > 0;
}

export function keptOrdersLine(dryRun: VelmoraCleanup): string | null {
  const kept = dryRun.skipped_issued ?? [];
  if (kept.length === 0) return null;
  return `Se păstrează ${kept.length} comenzi cu factură deja emisă (nu ștergem documente fiscale): ${kept.map((k) => k.order).join(", ")}.`;
}

export function reconcileText(answer: { imported: number; fetched: number }): string {
  return answer.imported > 0 ? `${answer.imported} comenzi importate din ${answer.fetched} verificate.` : "Nimic nou de importat — toate comenzile sunt deja în ERP.";
}
