import { apiClient } from "./client";
import { builtFileName } from "@/lib/documents/file-name";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";
import { publicOrigin } from "@/lib/ui/public-origin";
import type { OfferDocument } from "@/lib/offers/document";
import { declareRecordReads } from "@/lib/offline/record-reads";

export type OfferStatus =
  | "draft"
  | "sent"
  | "accepted"
  | "rejected"
  | "converted_invoice"
  | "converted_contract"
  | "sold"
  | "expired"
  | "cancelled";

export type OfferCurrency = "RON" | "EUR" | "USD";
export const OFFER_CURRENCIES: readonly OfferCurrency[] = ["RON", "EUR", "USD"];

export const offerStatusLabels: Record<OfferStatus, string> = {
  draft: "Ciornă",
  sent: "Trimisă",
  accepted: "Acceptată",
  rejected: "Refuzată",
  converted_invoice: "Facturată",
  converted_contract: "Convertită → contract",
  sold: "Vândută",
  expired: "Expirată",
  cancelled: "Anulată",
};

export type OfferTone = "grey" | "blue" | "emerald" | "red" | "purple" | "amber" | "dark";

export const offerStatusTones: Record<OfferStatus, OfferTone> = {
  draft: "grey",
  sent: "blue",
  accepted: "emerald",
  rejected: "red",
  converted_invoice: "emerald",
  converted_contract: "purple",
  sold: "emerald",
  expired: "amber",
  cancelled: "dark",
};

export type OfferGroupKind = "" | "camera" | "senzor" | "tracking" | "altul";

export const offerGroupKindLabels: Record<OfferGroupKind, string> = {
  "": "—",
  camera: "Cameră",
  senzor: "Senzor",
  tracking: "Tracking",
  altul: "Altul",
};

/** One position of the offer's table. */
export interface OfferItem {
  id?: number;
  group_kind?: OfferGroupKind | null;
  group_label?: string | null;
  name: string;
  description?: string | null;
  unit?: string | null;
  quantity: number | string;
  unit_price: number | string;
  vat_rate: number | string;
  image_asset_id?: number | null;
  image_thumb_url?: string | null;
}

export interface Offer {
  id: number;
  number: string;
  title?: string | null;
  subtitle?: string | null;
  client_id: number;
  client_name?: string | null;
  client_cui?: string | null;
  client_registration_number?: string | null;
  client_address?: string | null;
  client_email?: string | null;
  issue_date?: string | null;
  valid_until?: string | null;
  currency: OfferCurrency;
  notes?: string | null;
  total?: string | null;
  status: OfferStatus;
  public_token?: string | null;
  converted_invoice_id?: number | null;
  converted_invoice_number?: string | null;
  items?: OfferItem[];
  content?: OfferDocument | null;
  variables?: Record<string, string> | null;
  header_brand?: string | null;
  footer_text?: string | null;
  template_id?: number | null;
}

/** A line of the new-offer form as it is sent. */
export interface NewOfferLine {
  name: string;
  description: string;
  unit: string;
  quantity: number;
  unit_price: number;
  vat_rate: number;
}

export interface OfferCreate {
  client_id: number;
  title: string;
  valid_until?: string;
  currency: OfferCurrency;
  notes: string;
  items: NewOfferLine[];
  template_id?: number;
  status: "sent";
}

/** The body of the editor's content save. */
export interface OfferContentUpdate {
  content: OfferDocument;
  variables: Record<string, string>;
  title: string;
  subtitle: string;
  header_brand: string;
  footer_text: string;
  issue_date?: string;
  valid_until: string | null;
  currency: OfferCurrency;
  client_name: string;
  client_cui: string;
  client_registration_number: string;
  client_address: string;
  client_email: string;
}

export interface OfferListParams {
  q?: string;
  limit?: number;
  offset?: number;
}

export const offersQueryKey = ["oferte"] as const;
export const offerQueryKey = (id: number | string) => ["offer", String(id)] as const;

export const offerPdfPath = (id: number | string) => apiPath`/oferte/${id}/download`;
export const offerPdfFileName = (number: string) => builtFileName`Oferta_${number}.pdf`;

export const offersApi = {
  list: (params: OfferListParams = {}) =>
    apiClient.get<ListResponse<Offer>>(`/oferte${buildQueryString({ q: params.q, limit: params.limit, offset: params.offset })}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: number | string) => apiClient.get<Offer>(apiPath`/oferte/${id}`, { expect: { object: { id: "number", number: "text", client_id: "number", currency: "text" } } }),
  create: (body: OfferCreate) => apiClient.post<Offer>("/oferte", body, { queueOffline: true }),
  // The offer's public link token is the offer's own data, kept on the device with its read: no secret to hold back.
  update: (id: number | string, body: Partial<Offer>) => apiClient.patch<Offer>(apiPath`/oferte/${id}`, body, { queueOffline: true, carriesSecret: false }),
  /** Cancels: the offer stays listed as cancelled. */
  cancel: (id: number | string) => apiClient.delete<unknown>(apiPath`/oferte/${id}`, { queueOffline: true }),
  deletePermanent: (id: number | string) => apiClient.delete<unknown>(apiPath`/oferte/${id}/permanent`, { queueOffline: true }),
  convertToInvoice: (id: number | string) =>
    apiClient.post<{ invoice_number: string; invoice_id?: number }>(apiPath`/oferte/${id}/convert-to-invoice`, undefined, { queueOffline: false }),
  linkInvoice: (id: number | string, invoice_id: number) => apiClient.post<Offer>(apiPath`/oferte/${id}/link-invoice`, { invoice_id }, { queueOffline: true }),
  unlinkInvoice: (id: number | string) => apiClient.post<Offer>(apiPath`/oferte/${id}/unlink-invoice`, {}, { queueOffline: true }),
  /** `to` "" sends to the customer's own address. */
  sendEmail: (id: number | string, to = "") => apiClient.post<{ message?: string }>(apiPath`/oferte/${id}/send-email`, { to }, { queueOffline: false }),
  updateContent: (id: number | string, body: OfferContentUpdate) => apiClient.patch<Offer>(apiPath`/oferte/${id}/content`, body, { queueOffline: true }),
  replaceItems: (id: number | string, items: OfferItem[]) => apiClient.post<Offer>(apiPath`/oferte/${id}/items/replace`, { items }, { queueOffline: true }),
  /** The PDF of the saved offer. */
  generatePdf: (id: number | string) => offerPdfPath(id),
  publicUrl: (token: string) => `${publicOrigin()}/o/${token}`,
};

// The editor's content and lines are written on paths of their own, and read with the offer; a
// permanent deletion takes the offer away, a cancel leaves it listed as cancelled.
declareRecordReads("/oferte", { parts: ["content", "items/replace", "permanent"], deleteLeaves: { status: "cancelled" } });

export type OfferTemplateCategory = "servicii_web" | "marketing" | "consultanta" | "produse" | "servicii_it" | "generic" | "altele";

export const offerTemplateCategoryLabels: Record<OfferTemplateCategory, string> = {
  servicii_web: "Servicii web / dezvoltare",
  marketing: "Marketing",
  consultanta: "Consultanță",
  produse: "Vânzare produse",
  servicii_it: "Servicii IT / mentenanță",
  generic: "Generic",
  altele: "Altele",
};

export interface OfferTemplate {
  id: number;
  name: string;
  category: OfferTemplateCategory;
  description?: string | null;
  title?: string | null;
  subtitle?: string | null;
  header_brand?: string | null;
  footer_text?: string | null;
  content?: OfferDocument | null;
  is_default: boolean;
  is_active: boolean;
}

export interface OfferTemplateWrite {
  name: string;
  category: OfferTemplateCategory;
  description: string;
  title: string;
  subtitle: string;
  header_brand: string;
  footer_text: string;
  is_default: boolean;
  content: OfferDocument;
}

export interface SaveAsTemplateBody {
  name: string;
  category: OfferTemplateCategory;
  description: string;
  is_default: boolean;
}

export const offerTemplatesQueryKey = ["offer-templates"] as const;
export const activeOfferTemplatesQueryKey = ["offer-templates", "active"] as const;

export const offerTemplatesApi = {
  list: (params: { active_only?: boolean } = {}) =>
    apiClient.get<OfferTemplate[]>(`/sabloane-oferte${buildQueryString({ active_only: params.active_only ? "true" : undefined })}`, { expect: "list" }),
  get: (id: number | string) => apiClient.get<OfferTemplate>(apiPath`/sabloane-oferte/${id}`, { expect: { object: { id: "number", name: "text", category: "text", is_default: "flag" } } }),
  create: (body: OfferTemplateWrite) => apiClient.post<OfferTemplate>("/sabloane-oferte", body, { queueOffline: true }),
  update: (id: number | string, body: OfferTemplateWrite) => apiClient.patch<OfferTemplate>(apiPath`/sabloane-oferte/${id}`, body, { queueOffline: true }),
  /** Deactivates the template. */
  delete: (id: number | string) => apiClient.delete<unknown>(apiPath`/sabloane-oferte/${id}`, { queueOffline: true }),
  applyToOffer: (offer: number | string, template: number | string) =>
    apiClient.post<Offer>(apiPath`/oferte/${offer}/apply-template/${template}`, undefined, { queueOffline: true }),
  saveOfferAsTemplate: (offer: number | string, body: SaveAsTemplateBody) =>
    apiClient.post<OfferTemplate>(apiPath`/oferte/${offer}/save-as-template`, body, { queueOffline: true }),
};

// A deleted template is only deactivated: listed inactive, but not among the active ones.
declareRecordReads("/sabloane-oferte", { deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
