import { getApiBase } from "./api-base";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildUploadForm, type UploadFile } from "./uploads";
import { apiPath, buildQueryString } from "./url";
import { declareRecordReads } from "@/lib/offline/record-reads";

export type ContractStatus =
  | "draft"
  | "pending_company_signature"
  | "signed_by_company"
  | "sent_to_client"
  | "signed_by_client"
  | "fully_signed"
  | "cancelled"
  | "expired"
  | "deleted";

export type ContractKind = "contract" | "addendum";
export type ContractSource = "digital" | "scanned_upload";
export type ContractCurrency = "RON" | "EUR" | "USD";

/** The editor's document (a ProseMirror JSON tree). */
export interface ContractDocument {
  type: string;
  content?: ContractDocument[];
  attrs?: Record<string, unknown>;
  marks?: Array<{ type: string; attrs?: Record<string, unknown> }>;
  text?: string;
}

export interface ContractAddendumRef {
  id: string;
  number: string;
  name: string;
  status: ContractStatus;
}

export interface Contract {
  id: string;
  number: string;
  name: string;
  kind: ContractKind;
  parent_contract_id?: string | null;
  parent_number?: string | null;
  addenda?: ContractAddendumRef[];
  source_type: ContractSource;
  client_id: string | number | null;
  client_name_snapshot?: string | null;
  client_email_snapshot?: string | null;
  issue_date?: string | null;
  valid_until?: string | null;
  total_value?: string | null;
  currency: ContractCurrency | string;
  notes?: string | null;
  content?: ContractDocument | null;
  variables?: Record<string, string>;
  company_role_label?: string | null;
  client_role_label?: string | null;
  status: ContractStatus;
  signature_company_format?: string | null;
  signature_client_format?: string | null;
  signed_company_at?: string | null;
  signed_client_at?: string | null;
  sent_to_client_at?: string | null;
  client_portal_token?: string | null;
  pdf_unsigned_path?: string | null;
  pdf_company_signed_path?: string | null;
  pdf_fully_signed_path?: string | null;
}

export type BadgeColour = "grey" | "amber" | "blue" | "violet" | "emerald" | "dark-emerald" | "indigo" | "red" | "light-grey" | "dark-red";

/** The list page's wording. */
export const contractStatusListLabels: Record<ContractStatus, string> = {
  draft: "Ciornă",
  pending_company_signature: "Aștept semnătură firmă",
  signed_by_company: "Semnat de firmă",
  sent_to_client: "Trimis clientului",
  signed_by_client: "Semnat de client",
  fully_signed: "Semnat complet",
  cancelled: "Anulat",
  expired: "Expirat",
  deleted: "Șters",
};

/** The detail and edit pages' wording; `deleted` has none there and shows the raw value. */
export const contractStatusDetailLabels: Partial<Record<ContractStatus, string>> = {
  draft: "Ciornă",
  pending_company_signature: "Așteaptă semnătură firmă",
  signed_by_company: "Semnat de firmă",
  sent_to_client: "Trimis la client",
  signed_by_client: "Semnat de client",
  fully_signed: "Semnat complet",
  cancelled: "Anulat",
  expired: "Expirat",
};

export const contractStatusListColours: Record<ContractStatus, BadgeColour> = {
  draft: "grey",
  pending_company_signature: "amber",
  signed_by_company: "blue",
  sent_to_client: "violet",
  signed_by_client: "emerald",
  fully_signed: "dark-emerald",
  cancelled: "grey",
  expired: "red",
  deleted: "dark-red",
};

export const contractStatusDetailColours: Record<ContractStatus, BadgeColour> = {
  draft: "grey",
  pending_company_signature: "amber",
  signed_by_company: "blue",
  sent_to_client: "violet",
  signed_by_client: "indigo",
  fully_signed: "emerald",
  cancelled: "red",
  expired: "light-grey",
  deleted: "grey",
};

export type ContractTemplateCategory = "prestari_servicii" | "servicii_web" | "marketing" | "abonament" | "it" | "nda" | "altele";

export interface ContractTemplate {
  id: string;
  name: string;
  description?: string | null;
  category: ContractTemplateCategory | string;
  preview_text?: string | null;
  usage_count?: number;
  default_variables?: Record<string, string>;
  content?: ContractDocument | null;
  is_active?: boolean;
}

export interface ContractVersion {
  id: string;
  contract_id: string;
  version_number: number;
  summary?: string | null;
  auto_saved: boolean;
  created_at: string;
  created_by_name?: string | null;
  content?: ContractDocument | null;
}

export interface ContractComment {
  id: string;
  contract_id: string;
  body: string;
  anchor_text?: string | null;
  anchor_offset?: number | null;
  resolved: boolean;
  author_name_snapshot?: string | null;
  is_from_client?: boolean;
  created_at: string;
}

/** What the customer's page sees of a contract. */
export interface PublicContractView {
  name: string;
  number: string;
  issue_date?: string | null;
  valid_until?: string | null;
  status: ContractStatus;
  fully_signed: boolean;
  company_name?: string | null;
  client_name?: string | null;
}

export interface ContractListParams {
  q?: string;
  limit?: number;
  offset?: number;
  status?: string;
  include_deleted?: boolean;
}

export interface ContractCreateBody {
  client_id: string | number;
  name: string;
  template_id?: string;
  content: ContractDocument;
  variables: Record<string, string>;
  number?: string;
  issue_date?: string;
  valid_until?: string;
  total_value: number;
  currency: string;
  notes?: string;
}

export interface ContractUpdateBody {
  client_id?: string | number | null;
  name?: string;
  content?: ContractDocument;
  variables?: Record<string, string>;
  issue_date?: string;
  valid_until?: string;
  total_value?: number | string;
  currency?: string;
  notes?: string;
  company_role_label?: string;
  client_role_label?: string;
}

export interface ContractMetaBody {
  client_id?: string | number | null;
  number?: string;
  name?: string;
  issue_date?: string;
  valid_until?: string | null;
  total_value?: number | string;
  currency?: string;
  notes?: string;
}

export interface ScannedUploadFields {
  number: string;
  issue_date: string;
  client_id: string | number;
  name: string;
  valid_until?: string;
  total_value?: number | string;
  currency?: string;
  notes?: string;
}

export interface SignImageParts {
  signature_file?: Blob;
  stamp_file?: Blob;
  signature_asset_id?: string | number;
  stamp_asset_id?: string | number;
}

export interface NativePrepareAnswer {
  data_to_sign_b64: string;
  session_id: string;
}

function imageForm(parts: SignImageParts): FormData {
  const form = new FormData();
  if (parts.signature_file) form.append("signature_file", parts.signature_file, "signature.png");
  if (parts.stamp_file) form.append("stamp_file", parts.stamp_file, "stamp.png");
  if (parts.signature_asset_id !== undefined && parts.signature_asset_id !== "") form.append("signature_asset_id", String(parts.signature_asset_id));
  if (parts.stamp_asset_id !== undefined && parts.stamp_asset_id !== "") form.append("stamp_asset_id", String(parts.stamp_asset_id));
  return form;
}

export const contractsQueryKey = ["contracte"] as const;

export const contractsApi = {
  list: (params: ContractListParams = {}) => apiClient.get<ListResponse<Contract>>(`/contracte${buildQueryString(params)}`, { expect: { object: { items: "list", count: "number" } } }),
  get: (id: string) => apiClient.get<Contract>(apiPath`/contracte/${id}`, { expect: { object: { id: "text", number: "text", name: "text", kind: "text" } } }),
  roleSuggestions: (q: string) => apiClient.get<string[]>(`/contracte/role-suggestions${buildQueryString({ q })}`, { expect: "list" }),
  create: (body: ContractCreateBody) => apiClient.post<{ id: string; number: string }>("/contracte", body, { queueOffline: true }),
  update: (id: string, body: ContractUpdateBody) => apiClient.patch<Contract>(apiPath`/contracte/${id}`, body, { queueOffline: true }),
  updateMeta: (id: string, body: ContractMetaBody) => apiClient.patch<unknown>(apiPath`/contracte/${id}/meta`, body, { queueOffline: true }),
  unsign: (id: string) => apiClient.post<unknown>(apiPath`/contracte/${id}/unsign`, undefined, { queueOffline: true }),
  cancel: (id: string) => apiClient.delete<unknown>(apiPath`/contracte/${id}`, { queueOffline: true }),
  softDelete: (id: string) => apiClient.post<unknown>(apiPath`/contracte/${id}/soft-delete`, undefined, { queueOffline: true }),
  hardDelete: (id: string) => apiClient.delete<unknown>(apiPath`/contracte/${id}/permanent`, { queueOffline: true }),
  /** A contract drafted by the service from an offer. */
  generateFromOffer: (offerId: number | string, body: { name: string }) => apiClient.post<Contract>(apiPath`/contracte/from-offer/${offerId}`, body, { queueOffline: false }),
  createAddendum: (id: string) => apiClient.post<{ id: string; number: string }>(apiPath`/contracte/${id}/act-aditional`, {}, { queueOffline: true }),
  generatePdf: (id: string) => apiClient.post<unknown>(apiPath`/contracte/${id}/generate-pdf`, undefined, { queueOffline: false }),
  uploadSignedPdf: (id: string, file: UploadFile, signatureFormat = "upload_pdf") =>
    apiClient.post<unknown>(apiPath`/contracte/${id}/upload-signed-pdf`, buildUploadForm(file, { signature_format: signatureFormat }), { queueOffline: false }),
  signWithImage: (id: string, parts: SignImageParts) => apiClient.post<unknown>(apiPath`/contracte/${id}/sign-with-image`, imageForm(parts), { queueOffline: false }),
  uploadScanned: (files: UploadFile[], fields: ScannedUploadFields) =>
    apiClient.post<{ number: string }>(
      "/contracte/scanned/upload",
      buildUploadForm(files, {
        number: fields.number,
        issue_date: fields.issue_date,
        client_id: fields.client_id,
        name: fields.name,
        valid_until: fields.valid_until,
        total_value: fields.total_value,
        currency: fields.currency || "RON",
        notes: fields.notes,
      }),
      { queueOffline: false },
    ),
  replaceWithScanned: (id: string, files: UploadFile[]) =>
    apiClient.post<{ number: string }>(apiPath`/contracte/${id}/replace-with-scanned`, buildUploadForm(files), { queueOffline: false }),
  sendToClient: (id: string) => apiClient.post<unknown>(apiPath`/contracte/${id}/send-to-client`, undefined, { queueOffline: true }),
  adesStart: (id: string) => apiClient.post<{ redirect_url: string }>(apiPath`/contracte/${id}/ades/start`, undefined, { queueOffline: false }),
  signNativePrepare: (id: string, certB64: string, role: string) =>
    apiClient.post<NativePrepareAnswer>(apiPath`/contracte/${id}/sign-native/prepare`, { cert_b64: certB64, role }, { queueOffline: false }),
  signNativeFinalize: (id: string, sessionId: string, signatureB64: string) =>
    apiClient.post<unknown>(apiPath`/contracte/${id}/sign-native/finalize`, { session_id: sessionId, signature_b64: signatureB64 }, { queueOffline: false }),
};

// The contract's details are written on /meta, and read with the contract; a permanent deletion
// takes the contract away, a cancel leaves it listed as cancelled.
declareRecordReads("/contracte", { parts: ["meta", "permanent"], deleteLeaves: { status: "cancelled" } });

/** The PDF of a contract, for the authenticated download. */
export const contractDownloadPath = (id: string) => apiPath`/contracte/${id}/download`;

/** The customer's page: no session, the public token in the path. */
export const portalContractsApi = {
  view: (token: string) => apiClient.get<PublicContractView>(apiPath`/portal/contracte/${token}`, { expect: { object: { name: "text", number: "text", status: "text", fully_signed: "flag" } }, skipAuth: true }),
  downloadUrl: (token: string) => getApiBase() + apiPath`/portal/contracte/${token}/download`,
  /** The service's HTML of the contract, fetched without any session. */
  preview: async (token: string): Promise<string> => {
    const response = await fetch(getApiBase() + apiPath`/portal/contracte/${token}/preview`, { credentials: "omit" });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response.text();
  },
  uploadSigned: (token: string, file: UploadFile, signatureFormat = "upload_pdf") =>
    apiClient.post<unknown>(apiPath`/portal/contracte/${token}/upload-signed`, buildUploadForm(file, { signature_format: signatureFormat }), { queueOffline: false,
      skipAuth: true,
    }),
  signWithImage: (token: string, signature: Blob, stamp?: Blob) =>
    apiClient.post<unknown>(apiPath`/portal/contracte/${token}/sign-with-image`, imageForm({ signature_file: signature, stamp_file: stamp }), { queueOffline: false,
      skipAuth: true,
    }),
  adesStart: (token: string) => apiClient.post<{ redirect_url: string }>(apiPath`/portal/contracte/${token}/ades/start`, undefined, { queueOffline: false, skipAuth: true }),
  signNativePrepare: (token: string, certB64: string) =>
    apiClient.post<NativePrepareAnswer>(apiPath`/portal/contracte/${token}/sign-native/prepare`, { cert_b64: certB64 }, { queueOffline: false, skipAuth: true }),
  signNativeFinalize: (token: string, sessionId: string, signatureB64: string) =>
    apiClient.post<unknown>(
      apiPath`/portal/contracte/${token}/sign-native/finalize`,
      { session_id: sessionId, signature_b64: signatureB64 },
      { queueOffline: false, skipAuth: true },
    ),
};

export const contractTemplatesApi = {
  list: (params: { is_active?: boolean; category?: string } = {}) =>
    apiClient.get<{ items: ContractTemplate[] }>(`/sabloane-contracte${buildQueryString(params)}`, { expect: { object: { items: "list" } } }),
  get: (id: string) => apiClient.get<ContractTemplate>(apiPath`/sabloane-contracte/${id}`, { expect: { object: { id: "text", name: "text", category: "text" } } }),
};

export const contractVersionsApi = {
  list: (contractId: string) => apiClient.get<{ items: ContractVersion[] }>(apiPath`/contracte-versiuni/contract/${contractId}`, { expect: { object: { items: "list" } } }),
  get: (id: string) => apiClient.get<ContractVersion>(apiPath`/contracte-versiuni/${id}`, { expect: { object: { id: "text", contract_id: "text", version_number: "number", auto_saved: "flag" } } }),
  save: (contractId: string, summary = "", autoSaved = false) =>
    apiClient.post<{ version_number: number }>("/contracte-versiuni", { contract_id: contractId, summary, auto_saved: autoSaved }, { queueOffline: true }),
  restore: (id: string) =>
    apiClient.post<{ restored_from_version: number; new_version_number: number }>(apiPath`/contracte-versiuni/${id}/restore`, undefined, { queueOffline: true }),
};

export const contractCommentsApi = {
  list: (contractId: string, includeResolved = true) =>
    apiClient.get<{ items: ContractComment[] }>(
      apiPath`/contracte-comentarii/contract/${contractId}` + `?include_resolved=${includeResolved ? "true" : "false"}`, { expect: { object: { items: "list" } } },
    ),
  create: (body: { contract_id: string; body: string; anchor_text: string; anchor_offset: number }) =>
    apiClient.post<ContractComment>("/contracte-comentarii", body, { queueOffline: true }),
  update: (id: string, body: { resolved: boolean }) => apiClient.patch<ContractComment>(apiPath`/contracte-comentarii/${id}`, body, { queueOffline: true }),
  delete: (id: string) => apiClient.delete<unknown>(apiPath`/contracte-comentarii/${id}`, { queueOffline: true }),
};
