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
