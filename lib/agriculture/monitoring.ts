import type { CropCycle, Crop, WeatherDay } from "@/lib/api/agriculture";
import { categoryOf } from "./display";

export type WeatherIcon = "frost" | "heavy-rain" | "cloud" | "sun";

/** First match wins: frost, heavy rain, cloud, sun. */
export function weatherIcon(day: Pick<WeatherDay, "t_min" | "precip_mm">): WeatherIcon {
  if (day.t_min !== null && day.t_min !== undefined && day.t_min <= 0) return "frost";
  const rain = day.precip_mm ?? 0;
  if (rain >= 5) return "heavy-rain";
  if (rain >= 1) return "cloud";
  return "sun";
}

/** A YYYY-MM-DD day as local midnight. */
export function localDay(date: string): Date {
  const [y, m, d] = date.slice(0, 10).split("-").map(Number);
  return new Date(y, m - 1, d);
}

export function dayTitle(date: string): string {
  return localDay(date).toLocaleDateString("ro-RO", { weekday: "short", day: "numeric", month: "short" });
}

export function indexColor(value: number): string {
  if (value >= 0.6) return "#15803d";
  if (value >= 0.4) return "#65a30d";
  if (value >= 0.25) return "#ca8a04";
  return "#dc2626";
}

export const vegetationIndices = {
  ndvi: { label: "NDVI", text: "Vigoare generală a vegetației (biomasă verde)." },
  ndre: { label: "NDRE", text: "Conținut de clorofilă / azot — sensibil în stadii avansate." },
} as const;

export interface RotationCell {
  crop: string;
  color: string;
  title: string;
}

export interface RotationGrid {
  years: number[];
  rows: Array<{ parcel: string; cells: Array<RotationCell | null> }>;
}

/** Parcel × year grid of the crops grown; the later campaign of a cell wins. */
export function rotationGrid(cycles: CropCycle[], catalogue: Crop[]): RotationGrid {
  const years = [...new Set(cycles.map((c) => c.season_year))].sort((a, b) => a - b);
  const parcels = new Map<string, string>();
  for (const c of cycles) parcels.set(String(c.parcel_id), c.parcel_name);
  const byId = new Map(catalogue.map((crop) => [String(crop.id), crop]));
  const cells = new Map<string, CropCycle>();
  for (const c of cycles) cells.set(`${c.parcel_id}|${c.season_year}`, c);
  const rows = [...parcels.entries()]
    .sort((a, b) => a[1].localeCompare(b[1], "ro"))
    .map(([id, parcel]) => ({
      parcel,
      cells: years.map((year) => {
        const c = cells.get(`${id}|${year}`);
        if (!c) return null;
        return { crop: c.crop_name, color: categoryOf(byId.get(String(c.crop_id))?.category).color, title: `${c.crop_name} (${year})` };
      }),
    }));
  return { years, rows };
}
