import { deflateSync } from "node:zlib";
import { requireAuth } from "../accounts/store";
import { bodyOf, json, noContent, text, type StandinRequest } from "../http";
import { moduleActivate, moduleStatus, type ModuleSwitchState } from "../module-switch";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { registerAgricultureCropRoutes } from "./agriculture-crops";
import { registerAgricultureDeviceRoutes } from "./agriculture-devices";
import { registerAgricultureReportRoutes } from "./agriculture-reports";
import { registerAgricultureStockRoutes } from "./agriculture-stock";
import { assign, bad, db, findIn, nextId, ofCompany, optionalNumber, paged, publicRow, type Row } from "./agriculture-store";
import { chunk } from "./contract-files";
import { companyOf } from "./transport-trips";

// The agriculture module is off for every company until switched on; the demo farm has it on.
const modules = defineSlice<ModuleSwitchState>("agriculture-module", () => ({ enabled: new Set<number>([2]), features: new Map() }));

const PARCEL_FIELDS = ["name", "code", "farm_id", "area_ha", "soil_type", "county", "locality", "apia_block_code", "centroid_lat", "centroid_lon", "boundary", "notes"];

function parcelView(req: StandinRequest) {
  const farms = db(req).farms;
  return (p: Row) => ({ ...publicRow(p), farm_name: farms.find((f) => f.id === p.farm_id)?.name ?? null });
}

function checkParcel(req: StandinRequest, p: Row) {
  if (!text(p.name).trim()) throw bad("Numele parcelei este obligatoriu.");
  optionalNumber(p.area_ha, "Suprafață invalidă.");
  if (p.farm_id !== null && p.farm_id !== undefined && p.farm_id !== "") p.farm_id = findIn(req, db(req).farms, p.farm_id, "Ferma nu există.").id;
  else p.farm_id = null;
  if (p.boundary !== null && (typeof p.boundary !== "object" || p.boundary.type !== "Polygon")) throw bad("Conturul trebuie să fie un poligon GeoJSON.");
  p.soil_type = p.soil_type || "other";
}

let blank: Buffer | null = null;
/** A transparent 256-px PNG tile. */
function blankTile(): Buffer {
  if (blank) return blank;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(256, 0);
  header.writeUInt32BE(256, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(256 * (1 + 256 * 4));
  blank = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
  return blank;
}

function importParcels(req: StandinRequest) {
  const company = companyOf(req);
  const items = bodyOf(req).items;
  if (!Array.isArray(items)) throw bad("Lista de parcele lipsește.");
  const d = db(req);
  let created = 0;
  let skipped = 0;
  for (const raw of items) {
    const item = (raw ?? {}) as Row;
    const name = text(item.name).trim();
    const boundary = item.boundary;
    const duplicate = ofCompany(req, d.parcels).some((p) => p.is_active && p.name === name);
    if (!name || !boundary || boundary.type !== "Polygon" || duplicate) {
      skipped++;
      continue;
    }
    d.parcels.push({ id: nextId(req), company_id: company, name, code: "", farm_id: null, area_ha: Number(item.area_ha) || 0, soil_type: "other", county: "", locality: "", apia_block_code: "", centroid_lat: item.centroid_lat ?? null, centroid_lon: item.centroid_lon ?? null, boundary, notes: "", is_active: true });
    created++;
  }
  return json({ created, skipped });
}

export function registerAgricultureRoutes(router: Router): void {
  router
    .get("/agricultura/modul/status", (req) => moduleStatus(req, modules))
    .post("/agricultura/modul/activare", (req) => moduleActivate(req, modules))
    .get("/agricultura/ferme", (req) => paged(req, ofCompany(req, db(req).farms), ["name"], publicRow))
    .post("/agricultura/ferme", (req) => {
      const name = text(bodyOf(req).name).trim();
      if (!name) throw bad("Numele fermei este obligatoriu.");
      const farm = { id: nextId(req), company_id: companyOf(req), name, is_active: true };
      db(req).farms.push(farm);
      return json(publicRow(farm), 201);
    })
    .patch("/agricultura/ferme/:id", (req) => {
      const farm = findIn(req, db(req).farms, req.params.id, "Ferma nu există.");
      const name = text(bodyOf(req).name).trim();
      if (name) farm.name = name;
      return json(publicRow(farm));
    })
    .delete("/agricultura/ferme/:id", (req) => {
      findIn(req, db(req).farms, req.params.id, "Ferma nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/parcele", (req) => paged(req, ofCompany(req, db(req).parcels), ["name", "code", "locality"], parcelView(req)))
    .post("/agricultura/parcele", (req) => {
      const p: Row = { id: 0, company_id: companyOf(req), is_active: true };
      assign(p, bodyOf(req), PARCEL_FIELDS, false);
      checkParcel(req, p);
      p.id = nextId(req);
      db(req).parcels.push(p);
      return json(parcelView(req)(p), 201);
    })
    .patch("/agricultura/parcele/:id", (req) => {
      const p = findIn(req, db(req).parcels, req.params.id, "Parcela nu există.");
      const next = { ...p };
      assign(next, bodyOf(req), PARCEL_FIELDS, true);
      checkParcel(req, next);
      Object.assign(p, next);
      return json(parcelView(req)(p));
    })
    .delete("/agricultura/parcele/:id", (req) => {
      findIn(req, db(req).parcels, req.params.id, "Parcela nu există.").is_active = false;
      return noContent();
    })
    .get("/agricultura/harta/overlay", (req) => json({ overlays: ofCompany(req, db(req).overlays).map(publicRow) }))
    .post("/agricultura/harta/overlay", (req) => {
      const body = bodyOf(req);
      const name = text(body.name).trim();
      const url = text(body.url).trim();
      if (!name || !url) throw bad("Numele și adresa serviciului sunt obligatorii.");
      if (!/^https?:\/\//i.test(url)) throw bad("Adresa serviciului trebuie să înceapă cu http:// sau https://.");
      const overlay = { id: nextId(req), company_id: companyOf(req), name, url, layer: text(body.layer), version: body.version === "1.1.1" ? "1.1.1" : "1.3.0", opacity: optionalNumber(body.opacity, "Opacitate invalidă.") ?? 0.7 };
      db(req).overlays.push(overlay);
      return json(publicRow(overlay), 201);
    })
    .delete("/agricultura/harta/overlay/:id", (req) => {
      const overlay = findIn(req, db(req).overlays, req.params.id, "Stratul nu există.");
      db(req).overlays = db(req).overlays.filter((o) => o !== overlay);
      return noContent();
    })
    .post("/agricultura/harta/import-parcele", importParcels)
    .get("/agricultura/harta/tile/:layer/:z/:x/:y", (req) => {
      requireAuth(req);
      return { status: 200, body: blankTile(), headers: { "Content-Type": "image/png" } };
    });
  registerAgricultureCropRoutes(router);
  registerAgricultureStockRoutes(router);
  registerAgricultureDeviceRoutes(router);
  registerAgricultureReportRoutes(router);
}
