import { z } from "zod";
import { dispositionFilename } from "@/lib/docvia/rules";
import { getApiBase } from "./api-base";
import { ApiError } from "./api-error";
import { apiClient } from "./client";
import { downloadAuthenticatedFile, getBlob } from "./downloads";
import { apiPath, buildQueryString } from "./url";

/** An accountant link; every field is required in each answer. */
export const DocviaLinkSchema = z.object({
  id: z.union([z.number(), z.string()]),
  token: z.string(),
  url: z.string(),
  label: z.string(),
  is_active: z.boolean(),
  expires_at: z.string().nullable(),
  allowed_categories: z.array(z.string()),
  accountant_email: z.string(),
  accountant_phone: z.string(),
  has_password: z.boolean(),
  otp_channels: z.array(z.enum(["email", "sms"])),
  auto_monthly: z.boolean(),
  auto_day: z.number().int().min(1).max(28),
  last_accessed_at: z.string().nullable(),
  access_count: z.number().int(),
  created_at: z.string(),
});
export type DocviaLink = z.infer<typeof DocviaLinkSchema>;

const DocviaFileSchema = z.object({ kind: z.string(), label: z.string(), on_demand: z.boolean() });
const DocviaDocumentSchema = z.object({
  id: z.union([z.number(), z.string()]),
  date: z.string(),
  label: z.string(),
  partner: z.string().nullable(),
  amount: z.union([z.number(), z.string()]).nullable(),
  currency: z.string().nullable(),
  files: z.array(DocviaFileSchema),
});
const DocviaTableSchema = z.object({ report: z.string(), label: z.string(), params: z.record(z.string(), z.string()).default({}) });

export const DocviaDocumentsSchema = z.object({
  date_from: z.string(),
  date_to: z.string(),
  categories: z.record(
    z.string(),
    z.object({ label: z.string(), count: z.number().int(), truncated: z.boolean(), items: z.array(DocviaDocumentSchema), tables: z.array(DocviaTableSchema) }),
  ),
});
export type DocviaDocuments = z.infer<typeof DocviaDocumentsSchema>;
export type DocviaDocument = z.infer<typeof DocviaDocumentSchema>;
export type DocviaTable = z.infer<typeof DocviaTableSchema>;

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
function checked<T>(schema: z.ZodType<T>, value: unknown): T {
  const result = schema.safeParse(value);
  if (!result.success) throw new ApiError(0, "invalid_answer", "Răspuns neașteptat de la server.");
  return result.data;
}

const base = "/contabilitate/doc-via";
const list = (values?: readonly string[]) => (values && values.length ? values.join(",") : undefined);
const savedName = (response: Response) => dispositionFilename(response.headers.get("Content-Disposition"));
const save = (path: string, fallback: string) => downloadAuthenticatedFile(path, { download: true, filename: fallback, filenameFrom: savedName });

export const docviaApi = {
  listLinks: async () => checked(z.array(DocviaLinkSchema), await apiClient.get<unknown>(`${base}/links`)),
  createLink: async (form: DocviaLinkForm) => checked(DocviaLinkSchema, await apiClient.post<unknown>(`${base}/links`, form)),
  updateLink: async (id: string | number, form: DocviaLinkForm) => checked(DocviaLinkSchema, await apiClient.patch<unknown>(apiPath`/contabilitate/doc-via/links/${id}`, form)),
  toggleLink: async (id: string | number, active: boolean) =>
    checked(DocviaLinkSchema, await apiClient.post<unknown>(apiPath`/contabilitate/doc-via/links/${id}/toggle`, { is_active: active })),
  rotateLink: async (id: string | number) => checked(DocviaLinkSchema, await apiClient.post<unknown>(apiPath`/contabilitate/doc-via/links/${id}/rotate`, {})),
  notifyLink: (id: string | number, from: string, to: string) =>
    apiClient.post<{ email: boolean; sms: boolean }>(apiPath`/contabilitate/doc-via/links/${id}/notify`, { date_from: from, date_to: to }),
  categories: () => apiClient.get<unknown>(`${base}/categories`),
  documents: async (from: string, to: string, categories?: readonly string[]) =>
    checked(DocviaDocumentsSchema, await apiClient.get<unknown>(`${base}/documents${buildQueryString({ date_from: from, date_to: to, categories: list(categories) })}`)),
  filePath: (category: string, documentId: string | number, kind: string, inline: boolean) =>
    `${apiPath`/contabilitate/doc-via/file/${category}/${documentId}`}${buildQueryString({ kind, disposition: inline ? "inline" : "attachment" })}`,
  downloadFile: (category: string, documentId: string | number, kind: string, inline: boolean): Promise<Blob | void> => {
    const path = docviaApi.filePath(category, documentId, kind, inline);
    return inline ? getBlob(path) : save(path, `document-${documentId}.${kind}`);
  },
  downloadTable: (report: string, from: string, to: string, accountId?: string) =>
    save(`${apiPath`/contabilitate/doc-via/table/${report}`}${buildQueryString({ date_from: from, date_to: to, account_id: accountId })}`, `${report}.csv`),
  downloadArchive: (from: string, to: string, categories?: readonly string[]) =>
    save(`${base}/archive${buildQueryString({ date_from: from, date_to: to, categories: list(categories) })}`, `docvia_${from}_${to}.zip`),
  downloadSaga: (from: string, to: string, sources?: readonly string[]) =>
    save(`${base}/saga${buildQueryString({ date_from: from, date_to: to, sources: list(sources) })}`, `saga_${from}_${to}.zip`),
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
  meta: (token: string) => apiClient.get<DocviaMeta>(publicPath(token), { skipAuth: true }),
  sendOtp: (token: string) => apiClient.post<unknown>(`${publicPath(token)}/otp/send`, {}, { skipAuth: true }),
  verify: (token: string, password: string, code: string) => apiClient.post<{ session: string }>(`${publicPath(token)}/verify`, { password, code }, { skipAuth: true }),
  documents: async (token: string, s: string | null, from: string, to: string, categories?: readonly string[]) =>
    checked(
      DocviaDocumentsSchema,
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
