import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type SignatureScope = "company" | "user";
export type SignatureKind = "signature" | "stamp";

/** A saved signature or stamp image that the service stamps on PDFs. */
export interface SignatureAsset {
  id: string;
  scope: SignatureScope;
  kind: SignatureKind;
  label?: string | null;
  width_mm?: number | null;
  height_mm?: number | null;
  is_default: boolean;
  is_active?: boolean;
  preview_url?: string | null;
  file_size_bytes?: number | null;
}

export interface SpvCertStatus {
  badge_color: string;
  message: string;
}

export interface SignatureUpload {
  file: Blob;
  scope: SignatureScope;
  kind: SignatureKind;
  label?: string;
  width_mm?: number;
  height_mm?: number;
  is_default?: boolean;
}

/** The biggest image the signature library takes. */
export const SIGNATURE_MAX_BYTES = 2_097_152;

export const signatureFilePath = (id: string) => apiPath`/semnaturi/${id}/file`;

export const signaturesApi = {
  list: (params: { scope?: string; kind?: string } = {}) => apiClient.get<SignatureAsset[]>(`/semnaturi${buildQueryString(params)}`, { expect: "list" }),
  upload: (input: SignatureUpload) => {
    const form = new FormData();
    const name = input.file instanceof File && input.file.name ? input.file.name : "signature.png";
    form.append("file", input.file, name);
    form.append("scope", input.scope);
    form.append("kind", input.kind);
    if (input.label) form.append("label", input.label);
    if (input.width_mm !== undefined) form.append("width_mm", String(input.width_mm));
    if (input.height_mm !== undefined) form.append("height_mm", String(input.height_mm));
    if (input.is_default !== undefined) form.append("is_default", String(input.is_default));
    return apiClient.post<SignatureAsset>("/semnaturi", form, { queueOffline: false });
  },
  delete: (id: string) => apiClient.delete<unknown>(apiPath`/semnaturi/${id}`, { queueOffline: true }),
  spvStatus: () => apiClient.get<SpvCertStatus>("/semnaturi/cert-spv/status", { expect: { object: { badge_color: "text", message: "text" } } }),
};

// A deleted image is only deactivated, and the list holds the active ones.
declareRecordReads("/semnaturi", { deleteLeaves: { is_active: false }, deleteUnlisted: ["/semnaturi"] });
