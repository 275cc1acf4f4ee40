import { ownEntry } from "@/lib/format/own-key";

export const publicOfferStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  sent: "Trimisă",
  accepted: "Acceptată",
  rejected: "Refuzată",
  converted_invoice: "Convertită → factură",
  converted_contract: "Convertită → contract",
  expired: "Expirată",
  cancelled: "Anulată",
};

const CLOSED = new Set(["accepted", "rejected", "converted_invoice", "converted_contract", "expired", "cancelled"]);

/** A closed offer can no longer be accepted or refused. */
export function isOfferClosed(status: string): boolean {
  return CLOSED.has(status);
}

export function publicOfferStatusLabel(status: string): string {
  return ownEntry(publicOfferStatusLabels, status) ?? status;
}

export type SigningMethod = "browser_cert" | "upload_pdf" | "manual";

/** The drawing area's pixels: its displayed size times the device pixel ratio, at least 1. */
export function canvasPixelSize(width: number, height: number, devicePixelRatio: number | undefined): { width: number; height: number; ratio: number } {
  const ratio = Math.max(1, Number.isFinite(devicePixelRatio) ? (devicePixelRatio as number) : 1);
  return { width: Math.round(width * ratio), height: Math.round(height * ratio), ratio };
}

/** The remote signing service's address, followed only when it is an absolute http(s) URL. */
export function signingRedirect(url: unknown): string | null {
  if (typeof url !== "string" || !/^https?:\/\//i.test(url.trim())) return null;
  try {
    const parsed = new URL(url.trim());
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? parsed.href : null;
  } catch {
    return null;
  }
}

/** The company's logo from the service is shown only as an inline image. */
export function safeLogo(dataUri: string | null | undefined): string | null {
  return typeof dataUri === "string" && /^data:image\/(png|jpe?g|gif|webp|svg\+xml);/i.test(dataUri) ? dataUri : null;
}
