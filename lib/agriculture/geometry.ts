import type { GeoPolygon, ParcelImportItem } from "@/lib/api/agriculture";

export type Point = [number, number];
export type Ring = Point[];

const R = 6378137;
const rad = (x: number) => (x * Math.PI) / 180;

/** The ring's area in hectares on the sphere of radius R; 0 below 3 points. */
export function areaHectares(ring: Ring): number {
  if (ring.length < 3) return 0;
  let s = 0;
  for (let i = 0; i < ring.length; i++) {
    const [lon1, lat1] = ring[i];
    const [lon2, lat2] = ring[(i + 1) % ring.length];
    s += rad(lon2 - lon1) * (2 + Math.sin(rad(lat1)) + Math.sin(rad(lat2)));
  }
  return Math.abs((s * R * R) / 2) / 10000;
}

/** The plain mean of the vertices (not the area centroid). */
export function ringCentroid(ring: Ring): Point | null {
  if (!ring.length) return null;
  let lon = 0;
  let lat = 0;
  for (const [x, y] of ring) {
    lon += x;
    lat += y;
  }
  return [lon / ring.length, lat / ring.length];
}

export function closedPolygon(ring: Ring): GeoPolygon {
  const first = ring[0];
  const last = ring[ring.length - 1];
  const closed = first && (first[0] !== last[0] || first[1] !== last[1]) ? [...ring, first] : [...ring];
  return { type: "Polygon", coordinates: [closed.map((p) => [p[0], p[1]])] };
}

type Json = Record<string, unknown> | null | undefined;

function ringOf(value: unknown): Ring | null {
  if (!Array.isArray(value)) return null;
  const points: Ring = [];
  for (const p of value) {
    if (Array.isArray(p) && typeof p[0] === "number" && typeof p[1] === "number") points.push([p[0], p[1]]);
  }
  return points;
}

/** The outer ring of a Polygon, a MultiPolygon's first polygon, a Feature or a collection's first feature. */
export function outerRing(value: unknown): Ring | null {
  const v = value as Json;
  if (!v || typeof v !== "object") return null;
  const coordinates = v.coordinates as unknown[] | undefined;
  switch (v.type) {
    case "Polygon":
      return Array.isArray(coordinates) ? ringOf(coordinates[0]) : null;
    case "MultiPolygon":
      return Array.isArray(coordinates) && Array.isArray(coordinates[0]) ? ringOf((coordinates[0] as unknown[])[0]) : null;
    case "Feature":
      return outerRing(v.geometry);
    case "FeatureCollection":
      return Array.isArray(v.features) ? outerRing(v.features[0]) : null;
    default:
      return null;
  }
}

/** KML coordinates text: "lon,lat[,alt]" tuples split at white space; unreadable tuples dropped. */
function kmlPoints(text: string): Ring {
  const points: Ring = [];
  for (const tuple of text.trim().split(/\s+/)) {
    const [lon, lat] = tuple.split(",").map((part) => Number(part));
    if (tuple && Number.isFinite(lon) && Number.isFinite(lat)) points.push([lon, lat]);
  }
  return points;
}

function kmlDocument(text: string): Document | null {
  if (typeof DOMParser === "undefined") return null;
  const doc = new DOMParser().parseFromString(text, "application/xml");
  return doc.getElementsByTagName("parsererror").length ? null : doc;
}

/** Elements by local name, with or without the KML namespace. */
function byName(root: Document | Element, name: string): Element[] {
  return Array.from(root.getElementsByTagNameNS("*", name));
}

function kmlRing(text: string): Ring | null {
  const doc = kmlDocument(text);
  const first = doc ? byName(doc, "coordinates")[0] : undefined;
  if (!first) return null;
  const points = kmlPoints(first.textContent ?? "");
  return points.length >= 3 ? points : null;
}

const isKml = (fileName: string) => fileName.toLowerCase().endsWith(".kml");

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

/** One contour from a GeoJSON or KML file, or none. */
export function parseBoundaryFile(fileName: string, text: string): Ring | null {
  if (isKml(fileName)) return kmlRing(text);
  const parsed = parseJson(text);
  if (!parsed.ok) return kmlRing(text);
  const ring = outerRing(parsed.value);
  return ring && ring.length >= 3 ? ring : null;
}

export interface NamedRing {
  name: string;
  ring: Ring;
}

const NAME_KEYS = ["name", "nume", "NUME", "Name", "NAME", "denumire", "parcela", "PARCELA", "id_parcela", "id", "ID"];

function featureName(properties: unknown, position: number): string {
  if (properties && typeof properties === "object") {
    for (const key of NAME_KEYS) {
      const value = (properties as Record<string, unknown>)[key];
      if (value === null || value === undefined) continue;
      const text = String(value).trim();
      if (text) return text;
    }
  }
  return `Parcelă ${position}`;
}

function kmlParcels(text: string): NamedRing[] {
  const doc = kmlDocument(text);
  if (!doc) return [];
  const out: NamedRing[] = [];
  byName(doc, "Placemark").forEach((placemark, index) => {
    const polygon = byName(placemark, "Polygon")[0];
    const coordinates = (polygon ? byName(polygon, "coordinates")[0] : undefined) ?? byName(placemark, "coordinates")[0];
    if (!coordinates) return;
    const ring = kmlPoints(coordinates.textContent ?? "");
    if (ring.length < 3) return;
    const nameElement = Array.from(placemark.children).find((child) => child.localName === "name");
    const name = nameElement?.textContent?.trim() || `Parcelă ${index + 1}`;
    out.push({ name, ring });
  });
  return out;
}

/** Every parcel of a GeoJSON or KML file. */
export function parseParcelsFile(fileName: string, text: string): NamedRing[] {
  if (isKml(fileName)) return kmlParcels(text);
  const parsed = parseJson(text);
  if (!parsed.ok) return kmlParcels(text);
  const value = parsed.value as Json;
  if (!value || typeof value !== "object") return [];
  let features: unknown[] = [];
  if (value.type === "FeatureCollection" && Array.isArray(value.features)) features = value.features;
  else if (value.type === "Feature") features = [value];
  else if (value.type === "Polygon" || value.type === "MultiPolygon") features = [{ type: "Feature", properties: {}, geometry: value }];
  const out: NamedRing[] = [];
  features.forEach((feature, index) => {
    const ring = outerRing((feature as Json)?.geometry ?? null);
    if (!ring || ring.length < 3) return;
    out.push({ name: featureName((feature as Json)?.properties, index + 1), ring });
  });
  return out;
}

export const round = (value: number, digits: number) => {
  const f = 10 ** digits;
  return Math.round(value * f) / f;
};

/** What the bulk import sends for one ring. */
export function importItem({ name, ring }: NamedRing): ParcelImportItem {
  const centroid = ringCentroid(ring);
  return {
    name,
    boundary: closedPolygon(ring),
    area_ha: round(areaHectares(ring), 4),
    centroid_lon: centroid ? round(centroid[0], 6) : null,
    centroid_lat: centroid ? round(centroid[1], 6) : null,
  };
}
