import type { BadgeTone } from "@/lib/efactura/status";
import type { TachographStatus } from "@/lib/api/driving-hours";
import { boardRemainingText } from "./driving-time";

/** Minutes as "1h 15m", or "2h" on the hour. */
export const durationText = boardRemainingText;

export type BarTone = "red" | "amber" | "green";

/** The filled share of a bar: the value over its own limit, rounded, at most 100. */
export function barPercent(minutes: number, limit: number): number {
  if (limit <= 0) return minutes > 0 ? 100 : 0;
  return Math.min(100, Math.max(0, Math.round((minutes / limit) * 100)));
}

/** Red over the limit, amber from the margin below it (60 min a day, 240 min a week). */
export function barTone(minutes: number, limit: number, margin: number): BarTone {
  if (minutes > limit) return "red";
  if (minutes >= limit - margin) return "amber";
  return "green";
}

export const DAILY_MARGIN = 60;
export const WEEKLY_MARGIN = 240;

export function tachoBadge(row: Pick<TachographStatus, "status" | "days_remaining">): { tone: BadgeTone; text: string } {
  switch (row.status) {
    case "overdue":
      return { tone: "red", text: row.days_remaining === null ? "Depășit" : `Depășit (${Math.abs(row.days_remaining)}z)` };
    case "never":
      return { tone: "grey", text: "Niciodată" };
    case "due_soon":
      return { tone: "amber", text: `${row.days_remaining ?? ""}z` };
    default:
      return { tone: "emerald", text: `${row.days_remaining ?? ""}z` };
  }
}

/** The order of the manual upload's parts: the file, its type, the optional ones, the moment. */
export function tachoUploadForm(file: File, fields: { file_type: string; vehicle_id: string; card_number: string }, now: Date = new Date()): FormData {
  const form = new FormData();
  form.append("file", file, file.name);
  form.append("file_type", fields.file_type);
  if (fields.vehicle_id) form.append("vehicle_id", fields.vehicle_id);
  if (fields.card_number.trim()) form.append("card_number", fields.card_number);
  form.append("downloaded_at", now.toISOString());
  return form;
}
