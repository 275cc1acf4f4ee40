import type { Point } from "./geometry";

export const ADDRESS_SEARCH = "https://nominatim.openstreetmap.org/search";

export function addressSearchUrl(text: string): string {
  return `${ADDRESS_SEARCH}?${new URLSearchParams({ format: "jsonv2", limit: "1", countrycodes: "ro", q: text })}`;
}

export interface AddressHit {
  /** [south, north, west, east] */
  box: [number, number, number, number] | null;
  point: Point;
}

/** The search service's first hit; it writes its numbers as text. */
export function readAddressHit(answer: unknown): AddressHit | null {
  const hit = Array.isArray(answer) ? (answer[0] as Record<string, unknown> | undefined) : undefined;
  if (!hit) return null;
  const lat = Number(hit.lat);
  const lon = Number(hit.lon);
  const raw = Array.isArray(hit.boundingbox) ? hit.boundingbox.map(Number) : [];
  const box = raw.length === 4 && raw.every(Number.isFinite) ? (raw as [number, number, number, number]) : null;
  if (!box && !(Number.isFinite(lat) && Number.isFinite(lon))) return null;
  return { box, point: [lon, lat] };
}
