// The signature and stamp library and the SPV certificate status.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { pngSize, readMultipart, strokePng } from "./contract-files";

type AssetRecord = {
  id: string;
  company_id: number;
  owner_id: number | null;
  scope: "company" | "user";
  kind: "signature" | "stamp";
  label: string;
  width_mm: number;
  height_mm: number;
  is_default: boolean;
  is_active: boolean;
  bytes: Buffer;
  mime: string;
};

const MAX_SIGNATURE_BYTES = 2_097_152;

const db = defineSlice("signatures", () => ({
  next: 10,
  assets: [
    {
      id: "1",
      company_id: 1,
      owner_id: null,
      scope: "company",
      kind: "signature",
      label: "Semnătură administrator",
      width_mm: 40,
      height_mm: 15,
      is_default: true,
      is_active: true,
      bytes: strokePng(),
      mime: "image/png",
    },
    {
      id: "2",
      company_id: 1,
      owner_id: null,
      scope: "company",
      kind: "stamp",
      label: "Ștampilă rotundă",
      width_mm: 35,
      height_mm: 35,
      is_default: true,
      is_active: true,
      bytes: strokePng(60, 60, [30, 60, 200]),
      mime: "image/png",
    },
  ] as AssetRecord[],
}));

function who(req: StandinRequest) {
  const auth = requireAuth(req);
  return { user: auth.user, company: requireCompany(auth) };
}

const assetView = ({ bytes, company_id: _c, owner_id: _o, mime: _m, ...rest }: AssetRecord) => ({
  ...rest,
  preview_url: `/semnaturi/${rest.id}/file`,
  file_size_bytes: bytes.length,
});

async function form(req: StandinRequest): Promise<FormData> {
  const type = req.headers["content-type"];
  if (!type?.startsWith("multipart/form-data")) throw new HttpError(400, "Se așteaptă un formular multipart.", "validation_error");
  return readMultipart(req.rawBody, type);
}

function visibleAssets(req: StandinRequest): AssetRecord[] {
  const { user, company } = who(req);
  return db(req.state).assets.filter((a) => a.company_id === company.id && a.is_active && (a.scope === "company" || a.owner_id === user.id));
}

async function uploadAsset(req: StandinRequest): Promise<Reply> {
  const { user, company } = who(req);
  const data = await form(req);
  const file = data.get("file");
  if (!file || typeof file === "string") throw new HttpError(400, "Fișierul lipsește.", "validation_error");
  if (file.size > MAX_SIGNATURE_BYTES) throw new HttpError(400, "Fișier prea mare. Max 2MB.", "file_too_large");
  const bytes = Buffer.from(await file.arrayBuffer());
  const isPng = pngSize(bytes) !== null;
  const isJpeg = bytes[0] === 0xff && bytes[1] === 0xd8;
  if (!isPng && !isJpeg) throw new HttpError(400, "Doar imagini PNG sau JPEG.", "validation_error");
  const scope = text(data.get("scope")) === "company" ? "company" : "user";
  const kind = text(data.get("kind")) === "stamp" ? "stamp" : "signature";
  const store = db(req.state);
  const isDefault = text(data.get("is_default")) === "true";
  if (isDefault) {
    for (const a of store.assets) if (a.company_id === company.id && a.kind === kind) a.is_default = false;
  }
  const record: AssetRecord = {
    id: String(store.next++),
    company_id: company.id,
    owner_id: scope === "user" ? user.id : null,
    scope,
    kind,
    label: text(data.get("label")),
    width_mm: Number(text(data.get("width_mm"))) || 40,
    height_mm: Number(text(data.get("height_mm"))) || 15,
    is_default: isDefault,
    is_active: true,
    bytes,
    mime: isPng ? "image/png" : "image/jpeg",
  };
  store.assets.push(record);
  return json(assetView(record), 201);
}

export function registerSignatureRoutes(router: Router): void {
  router
    .get("/semnaturi", (req) => {
      const kind = req.query.get("kind");
      const scope = req.query.get("scope");
      return json(visibleAssets(req).filter((a) => (!kind || a.kind === kind) && (!scope || a.scope === scope)).map(assetView));
    })
    .post("/semnaturi", uploadAsset)
    .get("/semnaturi/cert-spv/status", (req) => {
      who(req);
      return json({ badge_color: "green", message: "Certificat SPV valid până la 2027-06-30 (Popescu Ana Maria)." });
    })
    .get("/semnaturi/:id/file", (req) => {
      const found = visibleAssets(req).find((a) => a.id === req.params.id);
      if (!found) throw new HttpError(404, "Imaginea nu a fost găsită.", "not_found");
      return { status: 200, body: found.bytes, headers: { "Content-Type": found.mime } };
    })
    .delete("/semnaturi/:id", (req) => {
      const found = visibleAssets(req).find((a) => a.id === req.params.id);
      if (!found) throw new HttpError(404, "Imaginea nu a fost găsită.", "not_found");
      found.is_active = false;
      return noContent();
    });
}
