import { ownEntry } from "@/lib/format/own-key";

export const rateTypeLabels: Record<string, string> = {
  per_km: "Per km",
  per_trip: "Per cursă",
  per_ton: "Per tonă",
};

export function rateTypeLabel(type: string): string {
  return ownEntry(rateTypeLabels, type) ?? type;
}

/** "{name or type} · {type}": a rate without a name is shown by its type twice. */
export function rateTitle(rate: { name: string; rate_type: string }): string {
  const type = rateTypeLabel(rate.rate_type);
  return `${rate.name || type} · ${type}`;
}

/** A zero rating counts as none. */
export function ratingText(rating: number | null | undefined): string {
  return rating ? `★ ${rating}` : "—";
}

const MEDALS = ["🥇", "🥈", "🥉"];

export function rankText(index: number): string {
  return MEDALS[index] ?? String(index + 1);
}

export function percentText(value: number | null | undefined): string {
  return value === null || value === undefined ? "—" : `${value}%`;
}

/** The typed distance as a number; an empty field sends 0. */
export function distanceValue(typed: string): number {
  const value = Number(typed);
  return typed.trim() === "" || Number.isNaN(value) ? 0 : value;
}

export function carrierOptionText(carrier: { name: string; rating: number | null }): string {
  return carrier.rating ? `${carrier.name} (★${carrier.rating})` : carrier.name;
}
