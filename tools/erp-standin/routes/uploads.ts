import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, noContent, type Reply, type StandinRequest } from "../http";
import { partFile, partText, readMultipart } from "../multipart";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Asset = { id: number; company_id: number; category: string; file_name: string; content_type: string; data: Buffer };

const store = defineSlice("uploads", () => ({ nextId: 1, rows: [] as Asset[] }));

const IMAGE_TYPES: Array<[string, (b: Buffer) => boolean]> = [
  ["image/png", (b) => b.subarray(0, 4).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47]))],
  ["image/jpeg", (b) => b[0] === 0xff && b[1] === 0xd8],
  ["image/gif", (b) => b.subarray(0, 3).toString("latin1") === "GIF"],
  ["image/webp", (b) => b.subarray(8, 12).toString("latin1") === "WEBP"],
];
// Besides images, the documents kept in an employee's file.
const DOCUMENT_TYPES: Array<[string, (b: Buffer) => boolean]> = [["application/pdf", (b) => b.subarray(0, 5).toString("latin1") === "%PDF-"]];
const MAX_BYTES = 10 * 1024 * 1024;

function thumbUrl(req: StandinRequest, id: number): string {
  return `http://${req.headers.host ?? "127.0.0.1:8000"}/api/uploads/${id}/thumb`;
}

/** The media library: the file is checked by its first bytes and served back as its own thumbnail. */
function upload(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const parts = readMultipart(req);
  const file = partFile(parts, "file");
  if (!file || file.data.length === 0) throw new HttpError(400, "Fișierul lipsește.", "validation_error");
  if (file.data.length > MAX_BYTES) throw new HttpError(413, "Fișier prea mare (max 10MB).", "too_large");
  const type = [...IMAGE_TYPES, ...DOCUMENT_TYPES].find(([, test]) => test(file.data))?.[0];
  if (!type) throw new HttpError(400, "Acceptăm doar imagini PNG, JPEG, GIF, WebP sau documente PDF.", "validation_error");
  const db = store(req.state);
  const asset: Asset = { id: db.nextId++, company_id: company, category: partText(parts, "category") || "general", file_name: file.fileName ?? (type.startsWith("image/") ? "imagine" : "document.pdf"), content_type: type, data: file.data };
  db.rows.push(asset);
  return json({ id: asset.id, thumb_url: thumbUrl(req, asset.id), url: thumbUrl(req, asset.id), file_name: asset.file_name, category: asset.category }, 201);
}

function thumb(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const asset = store(req.state).rows.find((a) => a.id === Number(req.params.id) && a.company_id === company);
  if (!asset) throw new HttpError(404, "Fișierul nu a fost găsit.", "not_found");
  return { status: 200, body: asset.data, headers: { "Content-Type": asset.content_type, "Cache-Control": "private, no-store" } };
}

/** Width and height of a PNG, else none. */
function pngSize(data: Buffer): { width: number; height: number } | null {
  return data.length >= 24 && data.readUInt32BE(0) === 0x89504e47 ? { width: data.readUInt32BE(16), height: data.readUInt32BE(20) } : null;
}

/** The media library's list of one category, as the settings page reads it. */
function list(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const category = req.query.get("category") ?? "";
  const rows = store(req.state).rows.filter((a) => a.company_id === company && (!category || a.category === category));
  return json(
    rows.map((a) => {
      const size = pngSize(a.data);
      return {
        id: a.id,
        category: a.category,
        original_name: a.file_name,
        mime_type: a.content_type,
        size_bytes: a.data.length,
        is_image: a.content_type.startsWith("image/"),
        width: size?.width ?? null,
        height: size?.height ?? null,
        url: thumbUrl(req, a.id),
        thumb_url: thumbUrl(req, a.id),
        created_at: new Date().toISOString(),
      };
    }),
  );
}

function remove(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const db = store(req.state);
  const asset = db.rows.find((a) => a.id === Number(req.params.id) && a.company_id === company);
  if (!asset) throw new HttpError(404, "Fișierul nu a fost găsit.", "not_found");
  db.rows = db.rows.filter((a) => a !== asset);
  return noContent();
}

export function registerUploadRoutes(router: Router): void {
  router.post("/uploads", upload).get("/uploads", list).get("/uploads/:id/thumb", thumb).delete("/uploads/:id", remove);
}
