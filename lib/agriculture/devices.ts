import { ownEntry } from "@/lib/format/own-key";

export const machineCategories: Record<string, string> = {
  tractor: "Tractor",
  combine: "Combină",
  implement: "Utilaj atașabil",
  sprayer: "Mașină erbicidat",
  seeder: "Semănătoare",
  other: "Altul",
};
export const machineStates: Record<string, string> = { active: "Operațional", maintenance: "În mentenanță", inactive: "Inactiv" };

export const sensorTypes: Record<string, { label: string; unit: string }> = {
  soil_moisture: { label: "Umiditate sol", unit: "%" },
  soil_temperature: { label: "Temperatură sol", unit: "°C" },
  air_temperature: { label: "Temperatură aer", unit: "°C" },
  air_humidity: { label: "Umiditate aer", unit: "%" },
  rainfall: { label: "Precipitații", unit: "mm" },
  wind: { label: "Vânt", unit: "km/h" },
  leaf_wetness: { label: "Umectare foliară", unit: "%" },
  gps_tracker: { label: "Tracker GPS utilaj", unit: "" },
  other: { label: "Altul", unit: "" },
};

export const isTracker = (type: string) => type === "gps_tracker";
const DAY_MS = 86_400_000;

/** The age of the last reading on the given clock. */
export function readingAge(at: string | null | undefined, now: number): string {
  if (!at) return "niciodată";
  const time = new Date(at).getTime();
  if (!Number.isFinite(time)) return "niciodată";
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return "acum";
  if (minutes < 60) return `acum ${minutes} min`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `acum ${hours} h`;
  return new Date(time).toLocaleDateString("ro-RO");
}

export function isOnline(at: string | null | undefined, now: number): boolean {
  if (!at) return false;
  const time = new Date(at).getTime();
  return Number.isFinite(time) && now - time <= DAY_MS;
}

export const batteryLow = (pct: number | null | undefined) => pct !== null && pct !== undefined && pct <= 15;

export interface SensorFormPlacement {
  sensor_type: string;
  unit: string;
  parcel_id: string;
  equipment_id: string;
}

/** A new type: a unit the user typed stays; one that was the old type's default follows the new type. */
export function changeSensorType<T extends SensorFormPlacement>(form: T, type: string): T {
  const oldDefault = ownEntry(sensorTypes, form.sensor_type)?.unit ?? "";
  const unit = form.unit === "" || form.unit === oldDefault ? (ownEntry(sensorTypes, type)?.unit ?? "") : form.unit;
  return { ...form, sensor_type: type, unit, parcel_id: isTracker(type) ? "" : form.parcel_id, equipment_id: isTracker(type) ? form.equipment_id : "" };
}
