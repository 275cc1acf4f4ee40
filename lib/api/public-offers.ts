import { apiClient, fetchAuthenticatedText, getApiBase } from "./client";
import { apiPath } from "./url";

/** The offer as its public link shows it. */
export interface PublicOffer {
  number: string;
  title?: string | null;
  subtitle?: string | null;
  issue_date?: string | null;
  valid_until?: string | null;
  status: string;
  logo_data_uri?: string | null;
  company_name?: string | null;
  client_name?: string | null;
  total?: string | number | null;
  currency?: string | null;
}

export type PublicOfferAction = "reject" | "accept";

const noSession = { skipAuth: true } as const;

/** The public offer page's calls: the link's token is the only credential. */
export const publicOffersApi = {
  view: (token: string) => apiClient.get<PublicOffer>(apiPath`/oferte-publice/${token}`, noSession),
  /** The saved offer's HTML. */
  preview: (token: string) => fetchAuthenticatedText(apiPath`/oferte-publice/${token}/preview`),
  downloadUrl: (token: string) => getApiBase() + apiPath`/oferte-publice/${token}/download`,
  previewPdfUrl: (token: string, v?: string | number) =>
    getApiBase() + apiPath`/oferte-publice/${token}/preview-pdf` + (v === undefined ? "" : `?v=${encodeURIComponent(String(v))}`),
  action: (token: string, action: PublicOfferAction, note = "") =>
    apiClient.post<{ status?: string }>(apiPath`/oferte-publice/${token}/action`, { action, note }, { ...noSession, queueOffline: false }),
  signAccept: (token: string, file: Blob, signer_name: string) => {
    const form = new FormData();
    form.append("signature_file", file, "signature.png");
    form.append("signer_name", signer_name);
    return apiClient.post<{ status?: string }>(apiPath`/oferte-publice/${token}/sign-accept`, form, { ...noSession, queueOffline: false });
  },
  uploadSigned: (token: string, file: File, format = "pkcs7_pades") => {
    const form = new FormData();
    form.append("file", file, file.name);
    form.append("signature_format", format);
    return apiClient.post<{ status?: string }>(apiPath`/oferte-publice/${token}/upload-signed`, form, { ...noSession, queueOffline: false });
  },
  adesStart: (token: string) => apiClient.post<{ redirect_url?: string }>(apiPath`/oferte-publice/${token}/ades/start`, {}, { ...noSession, queueOffline: false }),
};
