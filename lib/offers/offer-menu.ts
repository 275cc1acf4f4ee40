/** What the offer's row menu depends on. */
export interface OfferMenuFacts {
  status: string;
  public_token?: string | null;
  converted_invoice_id?: number | null;
  converted_invoice_number?: string | null;
}

export type OfferMenuKey =
  | "edit"
  | "download"
  | "view_invoice"
  | "copy_public_link"
  | "email"
  | "sms"
  | "convert"
  | "contract"
  | "link_invoice"
  | "unlink_invoice"
  | "cancel"
  | "delete";

export interface OfferMenuEntry {
  key: OfferMenuKey;
  label: string;
  danger?: boolean;
}

/** The row menu's entries in their order; converted = linked to an invoice. */
export function offerMenuEntries(offer: OfferMenuFacts): OfferMenuEntry[] {
  const cancelled = offer.status === "cancelled";
  const converted = offer.converted_invoice_id !== null && offer.converted_invoice_id !== undefined;
  const open = !cancelled && !converted;
  const entries: Array<OfferMenuEntry | false> = [
    { key: "edit", label: "Editează" },
    { key: "download", label: "Descarcă PDF" },
    converted && { key: "view_invoice", label: `Vezi factura ${offer.converted_invoice_number ?? ""}`.trimEnd() },
    Boolean(offer.public_token) && !cancelled && { key: "copy_public_link", label: "Copiază link public" },
    !cancelled && { key: "email", label: "Trimite pe email" },
    !cancelled && { key: "sms", label: "Trimite SMS" },
    open && { key: "convert", label: "Convertește în factură" },
    open && { key: "contract", label: "Generează contract" },
    !cancelled && { key: "link_invoice", label: converted ? "Schimbă factura legată" : "Leagă cu factură existentă" },
    converted && { key: "unlink_invoice", label: "Dezleagă factura" },
    open && { key: "cancel", label: "Anulează" },
    { key: "delete", label: "Șterge definitiv", danger: true },
  ];
  return entries.filter((e): e is OfferMenuEntry => e !== false);
}

export const MENU_WIDTH = 230;
const MENU_MARGIN = 8;

/** The menu's box estimated from its entry count: 30 px each plus 44, at most 380. */
export function menuHeight(entries: number): number {
  return Math.min(380, entries * 30 + 44);
}

export interface Rect {
  top: number;
  bottom: number;
  right: number;
}

/**
 * Where the menu opens: below its button, right-aligned to it, or above it when it would
 * pass the window's bottom edge (less a margin); never left of the margin.
 */
export function placeMenu(button: Rect, entries: number, viewportHeight: number): { top: number; left: number; height: number } {
  const height = menuHeight(entries);
  const below = button.bottom + 4;
  const top = below + height > viewportHeight - MENU_MARGIN ? Math.max(MENU_MARGIN, button.top - 4 - height) : below;
  const left = Math.max(MENU_MARGIN, button.right - MENU_WIDTH);
  return { top, left, height };
}
