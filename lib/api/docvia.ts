import { AnswerShapeError, readDocviaDocuments, readDocviaLink, readDocviaLinks } from "@/lib/docvia/answers";
import { builtFileName } from "@/lib/documents/file-name";
import { dispositionFilename } from "@/lib/documents/document-kind";
import { getApiBase } from "./api-base";
import { malformedAnswer } from "./answer-shape";
import { apiClient, downloadAuthenticatedFile, getBlob } from "./client";
import { apiPath, buildQueryString } from "./url";

export type { DocviaDocument, DocviaDocuments, DocviaLink, DocviaTable } from "@/lib/docvia/answers";

export interface DocviaLinkForm {
  label: string;
  accountant_email: string;
  accountant_phone: string;
  otp_channels: Array<"email" | "sms">;
  allowed_categories: string[];
  auto_monthly: boolean;
  auto_day: number;
  never_expires: boolean;
  /** null keeps the stored password, "" removes it. */
  password: string | null;
}

/** An answer that does not have the documented shape is an error, not a half-drawn page. */
function checked<T>(read: (value: unknown) => T, value: unknown): T {
  try {
    return read(value);
  } catch (error) {
    if (error instanceof AnswerShapeError) throw malformedAnswer("Docvia");
    throw error;
  }
}

const base = "/contabilitate/doc-via";
const list = (values?: readonly string[]) => (values && values.length ? values.join(",") : undefined);
const savedName = (response: Response) => dispositionFilename(response.headers.get("Content-Disposition"));
const save = async (path: string, fallback: string): Promise<void> => {
  await downloadAuthenticatedFile(path, { download: true, filename: fallback, filenameFrom: savedName });
};

export const docviaApi = {
  listLinks: async () => checked(readDocviaLinks, await apiClient.get<unknown>(`${base}/links`)),
  createLink: async (form: DocviaLinkForm) => checked(readDocviaLink, await apiClient.post<unknown>(`${base}/links`, form, { carriesSecret: true })),
  updateLink: async (id: string | number, form: DocviaLinkForm) => checked(readDocviaLink, await apiClient.patch<unknown>(apiPath`/contabilitate/doc-via/links/${id}`, form, { carriesSecret: true })),
  toggleLink: async (id: string | number, active: boolean) =>
    checked(readDocviaLink, await apiClient.post<unknown>(apiPath`/contabilitate/doc-via/links/${id}/toggle`, { is_active: active }, { queueOffline: true })),
  rotateLink: async (id: string | number) => checked(readDocviaLink, await apiClient.post<unknown>(apiPath`/contabilitate/doc-via/links/${id}/rotate`, {}, { queueOffline: false })),
  notifyLink: (id: string | number, from: string, to: string) =>
    apiClient.post<{ email: boolean; sms: boolean }>(apiPath`/contabilitate/doc-via/links/${id}/notify`, { date_from: from, date_to: to }, { queueOffline: false }),
  categories: () => apiClient.get<unknown>(`${base}/categories`),
  documents: async (from: string, to: string, categories?: readonly string[]) =>
    checked(readDocviaDocuments, await apiClient.get<unknown>(`${base}/documents${buildQueryString({ date_from: from, date_to: to, categories: list(categories) })}`)),
  filePath: (category: string, documentId: string | number, kind: string, inline: boolean) =>
    `${apiPath`/contabilitate/doc-via/file/${category}/${documentId}`}${buildQueryString({ kind, disposition: inline ? "inline" : "attachment" })}`,
  downloadFile: (category: string, documentId: string | number, kind: string, inline: boolean): Promise<Blob | void> => {
    const path = docviaApi.filePath(category, documentId, kind, inline);
    return inline ? getBlob(path) : save(path, builtFileName`document-${documentId}.${kind}`);
  },
  downloadTable: (report: string, from: string, to: string, accountId?: string) =>
    save(`${apiPath`/contabilitate/doc-via/table/${report}`}${buildQueryString({ date_from: from, date_to: to, account_id: accountId })}`, builtFileName`${report}.csv`),
  downloadArchive: (from: string, to: string, categories?: readonly string[]) =>
    save(`${base}/archive${buildQueryString({ date_from: from, date_to: to, categories: list(categories) })}`, builtFileName`docvia_${from}_${to}.zip`),
  downloadSaga: (from: string, to: string, sources?: readonly string[]) =>
    save(`${base}/saga${buildQueryString({ date_from: from, date_to: to, sources: list(sources) })}`, builtFileName`saga_${from}_${to}.zip`),
};

export interface DocviaMeta {
  company_name: string;
  label: string;
  allowed_categories: string[];
  protection: { password: boolean; otp_channels: string[]; masked_email?: string; masked_phone?: string };
}

const publicPath = (token: string) => apiPath`/docvia/${token}`;
const withSession = (s: string | null) => (s ? s : undefined);

/** The accountant's side: no sign-in, the link's token and the tab's session. */
export const docviaPublicApi = {
  meta: (token: string) => apiClient.get<DocviaMeta>(publicPath(token), { expect: { object: { company_name: "text", label: "text", allowed_categories: "list", protection: "object" } }, skipAuth: true }),
  sendOtp: (token: string) => apiClient.post<unknown>(`${publicPath(token)}/otp/send`, {}, { queueOffline: false, skipAuth: true }),
  verify: (token: string, password: string, code: string) => apiClient.post<{ session: string }>(`${publicPath(token)}/verify`, { password, code }, { carriesSecret: true, skipAuth: true }),
  documents: async (token: string, s: string | null, from: string, to: string, categories?: readonly string[]) =>
    checked(
      readDocviaDocuments,
      await apiClient.get<unknown>(`${publicPath(token)}/documents${buildQueryString({ date_from: from, date_to: to, s: withSession(s), categories: list(categories) })}`, {
        skipAuth: true,
      }),
    ),
  fileUrl: (token: string, s: string | null, category: string, id: string | number, kind: string, inline: boolean) =>
    `${getApiBase()}${apiPath`/docvia/${token}/file/${category}/${id}`}${buildQueryString({ kind, disposition: inline ? "inline" : "attachment", s: withSession(s) })}`,
  tableUrl: (token: string, s: string | null, report: string, from: string, to: string, accountId?: string) =>
    `${getApiBase()}${apiPath`/docvia/${token}/table/${report}`}${buildQueryString({ date_from: from, date_to: to, s: withSession(s), account_id: accountId })}`,
  archiveUrl: (token: string, s: string | null, from: string, to: string, categories?: readonly string[]) =>
    `${getApiBase()}${publicPath(token)}/archive${buildQueryString({ date_from: from, date_to: to, s: withSession(s), categories: list(categories) })}`,
  sagaUrl: (token: string, s: string | null, from: string, to: string, sources?: readonly string[]) =>
    `${getApiBase()}${publicPath(token)}/saga${buildQueryString({ date_from: from, date_to: to, s: withSession(s), sources: list(sources) })}`,
};
