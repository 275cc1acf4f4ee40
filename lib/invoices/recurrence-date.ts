import type { RecurrenceIntervalKey } from "@/lib/sales/recurrence";
import { ownEntry } from "@/lib/format/own-key";

/** How often a recurring template issues its invoice. */
export type RecurrenceInterval = RecurrenceIntervalKey;

const MONTHS_BY_INTERVAL: Record<string, number> = { monthly: 1, quarterly: 3, annual: 12 };

function pad(n: number, width = 2): string {
  return String(n).padStart(width, "0");
}

function isoOf(date: Date): string {
  return `${pad(date.getUTCFullYear(), 4)}-${pad(date.getUTCMonth() + 1)}-${pad(date.getUTCDate())}`;
}

/**
 * The first run of a template made from an invoice issued on `date` ("YYYY-MM-DD"): one interval
 * later. Month steps keep the day of the month, or take the last day of a shorter month;
 * an unknown interval counts as a year. Works on calendar dates, so no time zone shifts the day.
 */
export function nextRecurrenceDate(date: string, interval: RecurrenceInterval | string): string {
  const [year, month, day] = date.slice(0, 10).split("-").map(Number);
  if (interval === "daily" || interval === "weekly") {
    const next = new Date(Date.UTC(year, month - 1, day + (interval === "daily" ? 1 : 7)));
    return isoOf(next);
  }
  const months = ownEntry(MONTHS_BY_INTERVAL, interval) ?? 12;
  const targetIndex = month - 1 + months;
  const targetYear = year + Math.floor(targetIndex / 12);
  const targetMonth = targetIndex % 12;
  const lastDay = new Date(Date.UTC(targetYear, targetMonth + 1, 0)).getUTCDate();
  return isoOf(new Date(Date.UTC(targetYear, targetMonth, Math.min(day, lastDay))));
}
