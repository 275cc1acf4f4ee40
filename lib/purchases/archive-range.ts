import { builtFileName } from "@/lib/documents/file-name";
import { localToday } from "@/lib/invoices/display-dates";

/** The period presets of the received-invoice archive, in months back from today. */
export const ARCHIVE_PRESETS = [
  { months: 1, label: "Ultima lună" },
  { months: 2, label: "Ultimele 2 luni" },
  { months: 3, label: "Ultimele 3 luni" },
  { months: 6, label: "Ultimele 6 luni" },
  { months: 12, label: "Ultimul an" },
] as const;

/**
 * The same day `months` calendar months earlier; a day the earlier month lacks becomes
 * its last day (31 March minus one month is 28 or 29 February).
 */
export function monthsBefore(today: Date, months: number): Date {
  const first = new Date(today.getFullYear(), today.getMonth() - months, 1);
  const lastDay = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return new Date(first.getFullYear(), first.getMonth(), Math.min(today.getDate(), lastDay));
}

export function presetRange(months: number, today: Date = new Date()): { from: string; to: string } {
  return { from: localToday(monthsBefore(today, months)), to: localToday(today) };
}

/** "facturi-primite_{from}_{to}.zip", with "inceput" and "azi" for a missing end. */
export function archiveFileName(from: string, to: string): string {
  return builtFileName`facturi-primite_${from || "inceput"}_${to || "azi"}.zip`;
}
