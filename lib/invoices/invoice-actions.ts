import { isUnreported } from "@/lib/efactura/status";
import { ownEntry } from "@/lib/format/own-key";

export type InvoiceActionKey =
  | "copy_public_link"
  | "download"
  | "download_with_receipts"
  | "incaseaza"
  | "incasari"
  | "view"
  | "efactura"
  | "send"
  | "email"
  | "sms"
  | "printBon"
  | "storno"
  | "anuleaza"
  | "repune"
  | "copiaza"
  | "etransport"
  | "sterge"
  | "sterge_permanent"
  | "retrimitere"
  | "istoric";

/** The invoice menu, in its order. */
export const invoiceActionLabels: Record<InvoiceActionKey, string> = {
  copy_public_link: "Copiază link public",
  download: "Descarcă PDF",
  download_with_receipts: "Descarcă cu chitanțele",
  incaseaza: "Încasează plată",
  incasari: "Vezi încasări",
  view: "Vizualizare",
  efactura: "e-Factura",
  send: "Trimite factura (după preferință)",
  email: "Trimite pe email (clientului)",
  sms: "Trimite SMS clientului",
  printBon: "Tipăreşte bon fiscal",
  storno: "Stornează",
  anuleaza: "Anulează",
  repune: "Repune în vigoare",
  copiaza: "Copiază – (Adaugă nou)",
  etransport: "Generează document e-Transport",
  sterge: "Şterge (anulează)",
  sterge_permanent: "Şterge definitiv",
  retrimitere: "Marchează factura pentru retrimitere în conta",
  istoric: "Vezi istoric modificări pe factură",
};

const MENU_ORDER = Object.keys(invoiceActionLabels) as InvoiceActionKey[];

export interface InvoiceMenuFacts {
  efactura_status?: string | null;
  has_receipts?: boolean | null;
}

/** Deleting for good leaves a gap in the series, so only an invoice never reported to ANAF may go. */
export function canDeletePermanently(invoice: InvoiceMenuFacts): boolean {
  return isUnreported(invoice.efactura_status);
}

/** The two entries that open the collection dialog. */
const COLLECTION_ACTIONS: readonly InvoiceActionKey[] = ["incaseaza", "incasari"];

/**
 * The entries shown for one invoice, in menu order. The collection entries appear only once
 * the page has a collection dialog to open (`collections`): a menu entry must not do nothing.
 */
export function visibleInvoiceActions(invoice: InvoiceMenuFacts, options: { collections?: boolean } = {}): InvoiceActionKey[] {
  return MENU_ORDER.filter((key) => {
    if (COLLECTION_ACTIONS.includes(key)) return options.collections === true;
    if (key === "sterge_permanent") return canDeletePermanently(invoice);
    if (key === "download_with_receipts") return invoice.has_receipts === true;
    return true;
  });
}

/** Labels of the change history; other actions show as they come. */
export const invoiceHistoryActionLabels: Record<string, string> = {
  "invoice.create": "Creare factură",
  "invoice.update": "Modificare factură",
  "invoice.cancel": "Anulare",
  "invoice.storno": "Stornare",
  "invoice.send_email": "Trimitere email",
  "invoice.convert": "Conversie din alt document",
  "invoice.efactura.send": "Trimitere e-Factura",
};

export function historyActionLabel(action: string): string {
  return ownEntry(invoiceHistoryActionLabels, action) ?? action;
}
