import { apiClient } from "./client";
import { apiPath } from "./url";

/** A file with the name it is sent under. */
export type UploadFile = File | { blob: Blob; name: string };

function appendFile(form: FormData, field: string, file: UploadFile): void {
  if (file instanceof File) form.append(field, file, file.name);
  else form.append(field, file.blob, file.name);
}

/**
 * The multipart body of an upload: the file under "file" (or the files under
 * "files") with their names, plus plain fields (none and empty values left out).
 * Such calls are never queued offline.
 */
export function buildUploadForm(
  files: UploadFile | UploadFile[],
  fields: Record<string, string | number | boolean | null | undefined> = {},
  /** The form field of the file(s) when the endpoint names it otherwise than file / files. */
  fileField?: string,
): FormData {
  const form = new FormData();
  if (Array.isArray(files)) files.forEach((file) => appendFile(form, fileField ?? "files", file));
  else appendFile(form, fileField ?? "file", files);
  for (const [name, value] of Object.entries(fields)) {
    if (value === null || value === undefined || value === "") continue;
    form.append(name, String(value));
  }
  return form;
}

/** A file kept in the company's media library. */
export interface UploadedAsset {
  id: number;
  thumb_url: string;
  url?: string;
  file_name?: string;
  category?: string;
}

// The media library of the settings pages.

export type UploadCategory = "imagine" | "oferta" | "contract" | "logo" | "altele";

export const uploadCategories: readonly UploadCategory[] = ["imagine", "oferta", "contract", "logo", "altele"];

export const uploadCategoryLabels: Record<UploadCategory, string> = {
  imagine: "Imagini",
  oferta: "Oferte",
  contract: "Contracte",
  logo: "Logo / brand",
  altele: "Altele",
};

export interface UploadedFile {
  id: string;
  category: string;
  original_name: string;
  mime_type: string;
  size_bytes: number;
  is_image: boolean;
  width: number | null;
  height: number | null;
  url: string;
  thumb_url: string | null;
  created_at: string;
}

const optionalText = (value: unknown): string | null => (typeof value === "string" ? value : null);
const optionalNumber = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);

/** One file of a list answer, read field by field; a row without an id is dropped. */
export function readUploadedFile(value: unknown): UploadedFile | null {
  if (!value || typeof value !== "object") return null;
  const row = value as Record<string, unknown>;
  if (typeof row.id !== "string" && typeof row.id !== "number") return null;
  return {
    id: String(row.id),
    category: optionalText(row.category) ?? "",
    original_name: optionalText(row.original_name) ?? "",
    mime_type: optionalText(row.mime_type) ?? "",
    size_bytes: optionalNumber(row.size_bytes) ?? 0,
    is_image: row.is_image === true,
    width: optionalNumber(row.width),
    height: optionalNumber(row.height),
    url: optionalText(row.url) ?? "",
    thumb_url: optionalText(row.thumb_url),
    created_at: optionalText(row.created_at) ?? "",
  };
}

export const uploadsApi = {
  upload: (file: UploadFile, category: string) => apiClient.post<UploadedAsset>("/uploads", buildUploadForm(file, { category }), { queueOffline: false }),
  /** The media library's files of one category. */
  list: async (category: string): Promise<UploadedFile[]> => {
    const rows = await apiClient.get<unknown[]>(`/uploads?category=${encodeURIComponent(category)}`, { expect: "list" });
    return rows.map(readUploadedFile).filter((row): row is UploadedFile => row !== null);
  },
  remove: (id: string) => apiClient.delete<unknown>(apiPath`/uploads/${id}`, { queueOffline: true }),
};
