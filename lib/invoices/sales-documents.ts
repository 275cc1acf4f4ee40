import type { InvoiceCreate } from "@/lib/api/invoices";
import type { DocumentFormPayload } from "@/lib/sales/document-payload";
import { amountText } from "@/lib/payments/collection";
import { typedInvoiceNumber } from "./typed-number";

export type SalesDocumentKind = "proforma" | "delivery_note";

export function salesDocumentStatusLabel(kind: SalesDocumentKind, status: string | null | undefined): string {
  if (kind === "proforma") return status === "cancelled" ? "Convertită" : status === "draft" ? "Ciornă" : "Trimisă";
  return status === "cancelled" ? "Convertit" : "Activ";
}

export const isConverted = (status: string | null | undefined) => status === "cancelled";

export function salesDocumentCountText(kind: SalesDocumentKind, count: number): string {
  if (kind === "proforma") return count === 0 ? "Nicio proformă" : count === 1 ? "1 proformă" : `${count} proforme`;
  return count === 0 ? "Niciun aviz" : count === 1 ? "1 aviz" : `${count} avize`;
}

export type SalesDocumentAction = "view" | "download" | "copy_public_link" | "convert" | "sms" | "sterge" | "sterge_permanent";

const ORDER: SalesDocumentAction[] = ["view", "download", "copy_public_link", "convert", "sms", "sterge", "sterge_permanent"];

export function salesDocumentActionLabel(kind: SalesDocumentKind, action: SalesDocumentAction): string {
  const labels: Record<SalesDocumentAction, string> = {
    view: "Vizualizare",
    download: "Descarcă PDF",
    copy_public_link: "Copiază link public",
    convert: kind === "proforma" ? "Convertește proforma în factură" : "Convertește avizul în factură",
    sms: "Trimite SMS clientului",
    // A comma below (U+0218), unlike the invoice menu's cedilla.
    sterge: "Șterge (anulează)",
    sterge_permanent: "Șterge definitiv",
  };
  return labels[action];
}

/** The menu in its order: no conversion once converted, SMS for proformas only. */
export function salesDocumentActions(kind: SalesDocumentKind, status: string | null | undefined): SalesDocumentAction[] {
  return ORDER.filter((a) => {
    if (a === "convert") return !isConverted(status);
    if (a === "sms") return kind === "proforma";
    return true;
  });
}

/** What issuing sends: the payload without a repeat, the kind, "issued" and the typed number when it has one. */
export function salesDocumentCreateBody(kind: SalesDocumentKind, payload: DocumentFormPayload): InvoiceCreate {
  const { recurrence: _recurrence, number: typed, ...fields } = payload;
  const number = typedInvoiceNumber(typed);
  return { ...fields, document_type: kind, status: "issued", ...(number !== undefined ? { number } : {}) };
}

/** "1234.50 RON": two decimals, a point, no grouping. */
export const plainAmount = (value: string | number | null | undefined, currency: string | null | undefined) =>
  `${amountText(value)} ${currency ?? "RON"}`;
