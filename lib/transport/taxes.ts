import { exact, plus, round2 } from "@/lib/sales/exact";
import { formatMoney } from "@/lib/format/money";
import type { BadgeTone } from "@/lib/efactura/status";
import { originFromApiBase } from "@/lib/ui/public-origin";
import { ownEntry } from "@/lib/format/own-key";

export const complianceTypeLabels: Record<string, string> = {
  itp: "ITP",
  rca: "RCA",
  rovinieta: "Rovinietă (RO)",
  tahograf_calib: "Calibrare tahograf",
  casco: "CASCO",
  cmr_insurance: "Asigurare CMR",
  adr_vehicle: "ADR vehicul",
  copie_conforma: "Copie conformă",
  permis: "Permis conducere",
  cpc: "Atestat CPC",
  tacho_card: "Card tahograf",
  medical: "Aviz medical",
  psiho: "Aviz psihologic",
  adr_driver: "ADR șofer",
  licenta: "Licență comunitară",
  vignette_eu: "Vignetă EU",
  toll_eets: "Taxă drum / EETS",
};

export function appliesTo(doc: { vehicle_id?: number | null; driver_id?: number | null }): "Vehicul" | "Șofer" | "Firmă" {
  if (doc.vehicle_id != null) return "Vehicul";
  if (doc.driver_id != null) return "Șofer";
  return "Firmă";
}

export function expiryStatus(daysLeft: number): { tone: "red" | "amber" | "green"; text: string } {
  if (daysLeft < 0) return { tone: "red", text: `Expirat (${Math.abs(daysLeft)} zile)` };
  return { tone: daysLeft <= 30 ? "amber" : "green", text: `${daysLeft} zile` };
}

/** The register's empty text: with a horizon nothing expires soon; without one there is nothing at all. */
export function registerEmptyText(horizon: number | undefined): [string, string] {
  return ["Niciun document în acest interval. ", horizon === undefined ? "Adaugă documente / taxe." : "Bravo — nimic nu expiră curând."];
}

export const vignetteBadges: Record<string, { label: string; tone: BadgeTone }> = {
  emitted: { label: "Emisă", tone: "green" },
  paid: { label: "Plătită — de emis", tone: "amber" },
  pending: { label: "În așteptarea plății", tone: "amber" },
  failed: { label: "Eșuată", tone: "red" },
  refunded: { label: "Rambursată", tone: "grey" },
  cancelled: { label: "Anulată", tone: "grey" },
};

export function vignetteBadge(status: string): { label: string; tone: BadgeTone } {
  return ownEntry(vignetteBadges, status) ?? vignetteBadges.paid;
}

/** The fees are decimal strings; added exactly, not as floats. */
export function feesTotal(serviceFee: string, stripeFee: string): number {
  return round2(plus(exact(serviceFee), exact(stripeFee)));
}

export function money(value: string | number | null | undefined, currency: string): string {
  return formatMoney(value, currency);
}

/**
 * Where an issued vignette's document opens: a path is on the service's own origin, a full address is used as given.
 * Only http(s) addresses are links; any other scheme would run in the page that holds the session.
 */
export function vignetteDocumentHref(documentUrl: string, apiBase: string): string | null {
  if (!documentUrl) return null;
  if (documentUrl.startsWith("/") && !documentUrl.startsWith("//")) return originFromApiBase(apiBase) + documentUrl;
  try {
    const url = new URL(documentUrl);
    return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
  } catch {
    return null;
  }
}

/** BG and RO are sold through the platform's vignette service, so the toll lists leave them out. */
export function withoutPlatformVignettes<T extends { country_code: string }>(rows: T[]): T[] {
  return rows.filter((r) => r.country_code !== "BG" && r.country_code !== "RO");
}

export function tollTypeText(productType: string, durationLabel: string): string {
  return `${productType === "vignette" ? "Vignetă" : "Taxă drum"} · ${durationLabel}`;
}
