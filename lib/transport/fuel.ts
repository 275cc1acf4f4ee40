import { localToday } from "@/lib/invoices/display-dates";
import { localMonthStart } from "@/lib/sales/due-dates";

/** The time as sent, to the minute, with no zone conversion: "2026-12-03T07:45:12Z" → "2026-12-03 07:45". */
export function txnTimeText(iso: string): string {
  return iso.slice(0, 16).replace("T", " ");
}

/** The local first day of the month and today. */
export function monthToDate(now: Date = new Date()): { from: string; to: string } {
  return { from: localMonthStart(now), to: localToday(now) };
}

export function providerText(provider: string): string {
  return provider.toUpperCase();
}

export function importToastText(r: { created: number; skipped: number; suspects: number }): string {
  return `Import: ${r.created} noi, ${r.skipped} dubluri, ${r.suspects} suspecte.`;
}

export function exciseTotalText(total: string | number | null | undefined): string {
  return total === null || total === undefined || total === "" ? "0" : String(total);
}
