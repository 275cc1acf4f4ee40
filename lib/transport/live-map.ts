import type { VehiclePosition } from "@/lib/api/fleet-live";

/** Above 3 km/h counts as moving; no speed is standing still. */
export function isMoving(row: Pick<VehiclePosition, "speed_kph">): boolean {
  return (row.speed_kph ?? 0) > 3;
}

export function liveCountsText(rows: VehiclePosition[]): string {
  return `${rows.length} vehicule cu semnal · ${rows.filter(isMoving).length} în mișcare`;
}

export function drawable(rows: VehiclePosition[]): Array<VehiclePosition & { lat: number; lon: number }> {
  return rows.filter((r): r is VehiclePosition & { lat: number; lon: number } => typeof r.lat === "number" && typeof r.lon === "number" && Number.isFinite(r.lat) && Number.isFinite(r.lon));
}

export interface MarkerDiff {
  add: VehiclePosition[];
  update: VehiclePosition[];
  remove: number[];
}

/** What to do with the kept markers for a new set of rows, keyed by vehicle. */
export function diffMarkers(known: Iterable<number>, rows: VehiclePosition[]): MarkerDiff {
  const keep = new Set(known);
  const seen = new Set<number>();
  const diff: MarkerDiff = { add: [], update: [], remove: [] };
  for (const row of drawable(rows)) {
    if (seen.has(row.vehicle_id)) continue;
    seen.add(row.vehicle_id);
    (keep.has(row.vehicle_id) ? diff.update : diff.add).push(row);
  }
  for (const id of keep) if (!seen.has(id)) diff.remove.push(id);
  return diff;
}

export const MOVING_COLOUR = "#4f46e5";
export const STOPPED_COLOUR = "#9ca3af";

export function markerColour(row: Pick<VehiclePosition, "speed_kph">): string {
  return isMoving(row) ? MOVING_COLOUR : STOPPED_COLOUR;
}

/** The bounds to fit once: [[minLon, minLat], [maxLon, maxLat]], or null with nothing drawable. */
export function fitBounds(rows: VehiclePosition[]): [[number, number], [number, number]] | null {
  const points = drawable(rows);
  if (points.length === 0) return null;
  const lons = points.map((p) => p.lon);
  const lats = points.map((p) => p.lat);
  return [
    [Math.min(...lons), Math.min(...lats)],
    [Math.max(...lons), Math.max(...lats)],
  ];
}

/** The view fits only once, on the first answer with something to draw; later answers never move it. */
export function boundsToFit(alreadyFitted: boolean, rows: VehiclePosition[]): ReturnType<typeof fitBounds> {
  return alreadyFitted ? null : fitBounds(rows);
}

export function speedText(speed: number | null): string {
  return speed === null ? "—" : `${Math.round(speed)} km/h`;
}

export const REFRESH_CHOICES = [
  { label: "5s", ms: 5_000 },
  { label: "15s", ms: 15_000 },
  { label: "30s", ms: 30_000 },
  { label: "Manual", ms: 0 },
] as const;
