import { formatRoDateMinutes } from "@/lib/invoices/display-dates";
import type { SecurityDevice, SecurityEvent } from "@/lib/api/cargo-security";

/** The header's "{n} camere · {m} senzori ușă active": active devices only. */
export function activeDeviceCounts(devices: Pick<SecurityDevice, "device_type" | "is_active">[]): { video: number; door: number } {
  const active = devices.filter((d) => d.is_active);
  return { video: active.filter((d) => d.device_type === "video").length, door: active.filter((d) => d.device_type === "door_sensor").length };
}

const two = (n: number) => String(n).padStart(2, "0");

/** ro-RO day, month, year, hour and minute, two digits each; an unparsable value is shown as received. */
export function momentText(value: string): string {
  return !value || Number.isNaN(new Date(value).getTime()) ? value : formatRoDateMinutes(value);
}

/** Coordinates whenever both are present (0 is a coordinate), else the notes, else a dash. */
export function eventPlace(e: Pick<SecurityEvent, "lat" | "lon" | "notes">): string {
  if (e.lat != null && e.lon != null) return `${e.lat}, ${e.lon}`;
  return e.notes || "—";
}

export function deviceOptionText(d: Pick<SecurityDevice, "device_type_label" | "label" | "serial">): string {
  return `${d.device_type_label}${d.label ? ` — ${d.label}` : ""}${d.serial ? ` (${d.serial})` : ""}`;
}

/** The excursion period: the local first of the month to today. */
export function monthToDate(now: Date = new Date()): { from: string; to: string } {
  const iso = (d: Date) => `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  return { from: iso(new Date(now.getFullYear(), now.getMonth(), 1)), to: iso(now) };
}

export function seenText(min: number | null, max: number | null): string {
  return `${min ?? "—"} / ${max ?? "—"}`;
}
