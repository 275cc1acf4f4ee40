import { compare, exact, max, ZERO, times, dividedBy, toNumber } from "@/lib/sales/exact";
import { localIsoDate, localMonthStart, localYearStart } from "@/lib/sales/due-dates";

export type PeriodPreset = "month" | "quarter" | "year" | "last_year";

export const PERIOD_PRESETS: ReadonlyArray<readonly [PeriodPreset, string]> = [
  ["month", "Luna curentă"],
  ["quarter", "Trimestru"],
  ["year", "Anul curent"],
  ["last_year", "Anul trecut"],
];

/** A preset's period as local calendar dates. */
export function presetPeriod(preset: PeriodPreset, now: Date = new Date()): { from: string; to: string } {
  const today = localIsoDate(now);
  switch (preset) {
    case "month":
      return { from: localMonthStart(now), to: today };
    case "quarter":
      return { from: localIsoDate(new Date(now.getFullYear(), Math.floor(now.getMonth() / 3) * 3, 1)), to: today };
    case "year":
      return { from: localYearStart(now), to: today };
    case "last_year":
      return { from: `${now.getFullYear() - 1}-01-01`, to: `${now.getFullYear() - 1}-12-31` };
  }
}

/** A bar's height in percent: its net over the largest net (at least 1); a negative net draws no bar. */
export function barHeightPercent(net: number | string, nets: ReadonlyArray<number | string>): number {
  const top = nets.reduce((m, v) => max(m, exact(v)), exact(1));
  const value = exact(net);
  if (compare(value, ZERO) <= 0) return 0;
  return toNumber(dividedBy(times(value, exact(100)), top));
}

/** Days late: red above 90, amber above 30. */
export const daysOverdueTone = (days: number): "red" | "amber" | null => (days > 90 ? "red" : days > 30 ? "amber" : null);

/** A vehicle's profit: green at 0 or above, red below. */
export const profitTone = (profit: number | string): "green" | "red" => (compare(exact(profit), ZERO) >= 0 ? "green" : "red");

const percent2 = new Intl.NumberFormat("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** A VAT rate with two decimals: 21 is "21,00%". */
export const vatRateText = (rate: number | string): string => `${percent2.format(Number(rate))}%`;

export const offerStatusLabels: Record<string, string> = {
  draft: "Ciornă",
  sent: "Trimise",
  accepted: "Acceptate",
  rejected: "Refuzate",
  converted_invoice: "Convertite → factură",
  sold: "Vândute (legate)",
  converted_contract: "→ contract",
  expired: "Expirate",
  cancelled: "Anulate",
};
