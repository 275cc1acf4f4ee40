import { HttpError, type StandinRequest } from "./http";

/** The multipart fields of an upload, parsed by the platform's own form-data reader. */
export async function readUploadForm(req: StandinRequest): Promise<FormData> {
  const type = String(req.headers["content-type"] ?? "");
  if (!type.startsWith("multipart/form-data")) throw new HttpError(400, "Trimite fișierul.", "validation_error");
  try {
    return await new Request("http://standin.local/", { method: "POST", body: new Uint8Array(req.rawBody), headers: { "content-type": type } }).formData();
  } catch {
    throw new HttpError(400, "Formular de încărcare invalid.", "validation_error");
  }
}

/** The text of the uploaded part "file" (UTF-8, a leading BOM dropped). */
export async function uploadedText(form: FormData, field = "file"): Promise<{ name: string; text: string }> {
  const file = form.get(field);
  if (!file || typeof file === "string") throw new HttpError(400, "Alege un fișier.", "validation_error");
  const text = (await file.text()).replace(/^\uFEFF/, "");
  return { name: file.name, text };
}

/**
 * Rows of a CSV text: fields split at the delimiter (the header's most frequent of , ; tab),
 * double quotes around a field, "" inside one. Empty lines are dropped.
 */
export function parseCsv(text: string): string[][] {
  const firstLine = text.split(/\r?\n/, 1)[0] ?? "";
  const delimiter = [",", ";", "\t"].reduce((best, d) => (firstLine.split(d).length > firstLine.split(best).length ? d : best), ",");
  const rows: string[][] = [];
  let row: string[] = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"' && field === "") quoted = true;
    else if (c === delimiter) {
      row.push(field);
      field = "";
    } else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") i++;
      row.push(field);
      if (row.some((f) => f.trim() !== "")) rows.push(row);
      row = [];
      field = "";
    } else field += c;
  }
  row.push(field);
  if (row.some((f) => f.trim() !== "")) rows.push(row);
  return rows.map((r) => r.map((f) => f.trim()));
}

/** CSV rows as records keyed by the lower-cased header. */
export function csvRecords(text: string): Record<string, string>[] {
  const [header, ...rows] = parseCsv(text);
  if (!header) return [];
  const keys = header.map((h) => h.toLowerCase());
  return rows.map((r) => Object.fromEntries(keys.map((k, i) => [k, r[i] ?? ""])));
}
