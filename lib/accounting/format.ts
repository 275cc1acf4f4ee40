import { ZERO, compare, exact, round2, toCents, type Exact } from "@/lib/sales/exact";
import { builtFileName } from "@/lib/documents/file-name";
import { formatMoney } from "@/lib/format/money";

/** The month in two digits: 3 → "03". */
export const twoDigitMonth = (month: number): string => String(month).padStart(2, "0");

/** "2026-03". */
export const periodText = (year: number, month: number): string => `${year}-${twoDigitMonth(month)}`;

/** "D300_2026_03.xml". */
export const declarationFileName = (code: string, year: number, month: number): string => builtFileName`${code}_${year}_${twoDigitMonth(month)}.xml`;

/** "SAF-T_2026-01_baza.xml", the period taken from the export's first day. */
export const saftFileName = (dateFrom: string): string => builtFileName`SAF-T_${dateFrom.slice(0, 7)}_baza.xml`;

export const SHORT_MONTH_NAMES = ["Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

/** "Mar 2026"; a month outside 1–12 shows as its number. */
export function shortMonthLabel(year: number, month: number): string {
  return `${SHORT_MONTH_NAMES[month - 1] ?? String(month)} ${year}`;
}

/** 100 × rate rounded to a whole number, then "%": 0.16 → "16%" (exact, so 0.285 is 29%, not 28%). */
export function taxRatePercent(rate: number | string): string {
  // round(100 × rate) is the rate in whole hundredths, halves going up.
  return `${Number(toCents(exact(rate)))}%`;
}

const d300Format = new Intl.NumberFormat("ro-RO", { maximumFractionDigits: 3, useGrouping: "always" } as Intl.NumberFormatOptions);

/** A D300 figure in ro-RO: 12345.5 → "12.345,5", up to three decimals, none forced. */
export function formatD300Number(value: number | string | null | undefined): string {
  const n = typeof value === "number" ? value : Number(value ?? NaN);
  return d300Format.format(Number.isFinite(n) ? n : 0);
}

/** A decimal amount with exactly two decimals in ro-RO, rounded the decimal way. */
export function formatAmount2(value: number | string | null | undefined, currency?: string): string {
  return formatMoney(round2(exact(value ?? 0)), currency);
}

export const isBelowZero = (value: number | string | null | undefined): boolean => compare(exact(value ?? 0), ZERO) < 0;
export const isAboveZero = (value: number | string | null | undefined): boolean => compare(exact(value ?? 0), ZERO) > 0;
export const sameAmount = (a: number | string | null | undefined, b: number | string | null | undefined): boolean =>
  compare(exact(a ?? 0), exact(b ?? 0)) === 0;

/** An exact sum with exactly two decimals in ro-RO. */
export const formatExact2 = (value: Exact): string => formatMoney(round2(value));
