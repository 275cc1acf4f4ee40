import type { Offer, OfferContentUpdate, OfferCurrency, OfferGroupKind, OfferItem } from "@/lib/api/offers";
import { emptyOfferDocument, type OfferDocument } from "./document";
import { numberOrZero } from "./offer-totals";

/** The editor's own fields of an offer, as typed. */
export interface EditorFields {
  title: string;
  subtitle: string;
  issue_date: string;
  valid_until: string;
  currency: OfferCurrency;
  header_brand: string;
  footer_text: string;
  client_name: string;
  client_cui: string;
  client_registration_number: string;
  client_address: string;
  client_email: string;
  variables: Record<string, string>;
  content: OfferDocument;
}

/** A position as typed: numbers stay text until saved. */
export interface EditorItem {
  key: string;
  group_kind: OfferGroupKind;
  group_label: string;
  name: string;
  description: string;
  unit: string;
  quantity: string;
  unit_price: string;
  vat_rate: string;
  image_asset_id: number | null;
  image_thumb_url: string | null;
}

let itemKey = 0;
const nextKey = () => `p${++itemKey}`;

export function newEditorItem(): EditorItem {
  return { key: nextKey(), group_kind: "", group_label: "", name: "", description: "", unit: "buc", quantity: "1", unit_price: "0", vat_rate: "19", image_asset_id: null, image_thumb_url: null };
}

const textOf = (v: string | null | undefined) => v ?? "";

export function fieldsFromOffer(offer: Offer): EditorFields {
  const variables: Record<string, string> = {};
  for (const [k, v] of Object.entries(offer.variables ?? {})) if (typeof v === "string") variables[k] = v;
  return {
    title: textOf(offer.title),
    subtitle: textOf(offer.subtitle),
    issue_date: textOf(offer.issue_date),
    valid_until: textOf(offer.valid_until),
    currency: offer.currency ?? "RON",
    header_brand: offer.header_brand || `${textOf(offer.client_name)} | Ofertă comercială`,
    footer_text: textOf(offer.footer_text),
    client_name: textOf(offer.client_name),
    client_cui: textOf(offer.client_cui),
    client_registration_number: textOf(offer.client_registration_number),
    client_address: textOf(offer.client_address),
    client_email: textOf(offer.client_email),
    variables,
    content: offer.content?.type === "doc" ? offer.content : emptyOfferDocument(),
  };
}

export function itemsFromOffer(offer: Offer): EditorItem[] {
  return (offer.items ?? []).map((item) => ({
    key: nextKey(),
    group_kind: (item.group_kind ?? "") as OfferGroupKind,
    group_label: textOf(item.group_label),
    name: item.name ?? "",
    description: textOf(item.description),
    unit: item.unit ?? "buc",
    quantity: String(numberOrZero(item.quantity)),
    unit_price: String(numberOrZero(item.unit_price)),
    vat_rate: String(numberOrZero(item.vat_rate)),
    image_asset_id: item.image_asset_id ?? null,
    image_thumb_url: item.image_thumb_url ?? null,
  }));
}

export function itemsForSave(items: readonly EditorItem[]): OfferItem[] {
  return items.map(({ key: _key, ...item }) => item);
}

/** The content save's body; an empty issue date is left out, an empty validity clears it. */
export function contentBody(f: EditorFields): OfferContentUpdate {
  const body: OfferContentUpdate = {
    content: f.content,
    variables: f.variables,
    title: f.title,
    subtitle: f.subtitle,
    header_brand: f.header_brand,
    footer_text: f.footer_text,
    valid_until: f.valid_until || null,
    currency: f.currency,
    client_name: f.client_name,
    client_cui: f.client_cui,
    client_registration_number: f.client_registration_number,
    client_address: f.client_address,
    client_email: f.client_email,
  };
  if (f.issue_date) body.issue_date = f.issue_date;
  return body;
}

export const offerVariableGroups: { title: string; vars: [string, string][] }[] = [
  {
    title: "Firma emitentă",
    vars: [
      ["firma.nume", "Denumire firmă"],
      ["firma.cui", "CUI firmă"],
      ["firma.regCom", "Nr. Reg. Com. firmă"],
      ["firma.adresa", "Adresă firmă"],
      ["firma.telefon", "Telefon firmă"],
      ["firma.email", "Email firmă"],
    ],
  },
  {
    title: "Beneficiar",
    vars: [
      ["client.nume", "Denumire client"],
      ["client.cui", "CUI client"],
      ["client.regCom", "Nr. Reg. Com. client"],
      ["client.adresa", "Adresă client"],
      ["client.email", "Email client"],
    ],
  },
  {
    title: "Ofertă",
    vars: [
      ["oferta.numar", "Număr ofertă"],
      ["oferta.data", "Data emiterii"],
      ["oferta.valabil_pana", "Valabilă până"],
      ["oferta.moneda", "Moneda"],
      ["oferta.subtotal", "Subtotal"],
      ["oferta.tva", "TVA"],
      ["oferta.total", "Total"],
    ],
  },
];

/** The supplier box: overrides of the company's own data, kept in `variables`. */
export const supplierFields: [string, string][] = [
  ["firma.nume", "Denumire firmă"],
  ["firma.cui", "CUI"],
  ["firma.regCom", "Nr. Reg. Com."],
  ["firma.adresa", "Adresă (inclusiv cod poștal)"],
  ["firma.telefon", "Telefon"],
  ["firma.email", "Email"],
];
