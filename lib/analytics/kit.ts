import { amount } from "@/lib/dashboard/figures";
import { builtFileName } from "@/lib/documents/file-name";
import { localToday } from "@/lib/invoices/display-dates";
import type { InsightsOverview } from "@/lib/api/insights";
import { ownEntry } from "@/lib/format/own-key";

export const chartColors = {
  indigo: "#6366f1",
  blue: "#60a5fa",
  violet: "#8b5cf6",
  slate: "#94a3b8",
  emerald: "#10b981",
  amber: "#f59e0b",
  orange: "#f97316",
  red: "#ef4444",
  teal: "#14b8a6",
  pink: "#ec4899",
  cyan: "#06b6d4",
} as const;

/** Categories take these colours round-robin, in this order. */
export const seriesPalette: readonly string[] = [
  chartColors.indigo,
  chartColors.emerald,
  chartColors.amber,
  chartColors.violet,
  chartColors.blue,
  chartColors.orange,
  chartColors.teal,
  chartColors.pink,
  chartColors.cyan,
  chartColors.slate,
];

export function paletteColor(index: number): string {
  return seriesPalette[index % seriesPalette.length];
}

const intFormat = new Intl.NumberFormat("ro-RO", { maximumFractionDigits: 0, minimumFractionDigits: 0 });

export function formatInt(value: number | string | null | undefined): string {
  return intFormat.format(amount(value));
}

/** Money of the analysis pages. */
export function formatRonInt(value: number | string | null | undefined): string {
  return `${formatInt(value)} RON`;
}

/** Rounded at each step: minutes, then hours, then days; hours are written without a space ("acum 3h"). */
export function timeAgo(timestamp: string | number | Date, now: Date = new Date()): string {
  const at = timestamp instanceof Date ? timestamp.getTime() : new Date(timestamp).getTime();
  const minutes = Math.round((now.getTime() - at) / 60_000);
  if (minutes < 1) return "acum";
  if (minutes < 60) return `acum ${minutes} min`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `acum ${hours}h`;
  return `acum ${Math.round(hours / 24)} zile`;
}

export type PeriodPreset = "6m" | "quarter" | "year" | "last_year";

export interface DateRange {
  from: string;
  to: string;
}

function isoDate(year: number, monthIndex: number, day: number): string {
  // Through Date so that a month index below 0 rolls back into the previous year.
  return localToday(new Date(year, monthIndex, day));
}

/** Local calendar dates of a preset; "6m" starts on the first of the month five months back. */
export function presetRange(preset: string, now: Date = new Date()): DateRange {
  const year = now.getFullYear();
  const month = now.getMonth();
  const today = localToday(now);
  switch (preset) {
    case "quarter":
      return { from: isoDate(year, month - (month % 3), 1), to: today };
    case "year":
      return { from: isoDate(year, 0, 1), to: today };
    case "last_year":
      return { from: isoDate(year - 1, 0, 1), to: isoDate(year - 1, 11, 31) };
    default:
      return { from: isoDate(year, month - 5, 1), to: today };
  }
}

/** Net sales against the previous period in percent, one decimal; none without a previous figure. */
export function salesNetDelta(net: number | string, previous: number | string): number | null {
  const prev = amount(previous);
  if (prev === 0) return null;
  return Math.round(((amount(net) - prev) / prev) * 1000) / 10;
}

/** Offer conversion change in percentage points, one decimal. */
export function conversionDelta(rate: number, previous: number): number {
  return Math.round((rate - previous) * 10) / 10;
}

/** "acum …" age of a customer's last invoice; rounded days, then months of 30 and years of 365. */
export function lastInvoiceAge(last: string | null | undefined, now: Date = new Date()): string {
  if (!last) return "—";
  const at = new Date(last).getTime();
  if (!Number.isFinite(at)) return "—";
  const days = Math.round((now.getTime() - at) / 86_400_000);
  if (days <= 0) return "acum azi";
  if (days < 30) return `acum ${days} zile`;
  if (days < 365) return `acum ${Math.round(days / 30)} luni`;
  return `acum ${Math.round(days / 365)} ani`;
}

export type TextTone = "emerald" | "amber" | "red";

/** Margins: 30 and over good, 10 and over middling, below poor. */
export function marginTone(margin: number): TextTone {
  if (margin >= 30) return "emerald";
  if (margin >= 10) return "amber";
  return "red";
}

/** Days sales outstanding above 45 are a warning. */
export function dsoTone(dso: number): TextTone {
  return dso > 45 ? "amber" : "emerald";
}

/** Any positive count is bad news of the given tone; none is good. */
export function countTone(count: number, whenAbove: TextTone): TextTone {
  return count > 0 ? whenAbove : "emerald";
}

/** A field between double quotes, quotes inside it doubled, so a name like Ion "Nelu" keeps its column. */
function quoted(value: string): string {
  return `"${value.replaceAll('"', '""')}"`;
}

export const CSV_BOM = "\uFEFF";

/** The overview's CSV export, values exactly as the service sent them. */
export function overviewCsv(o: InsightsOverview): string {
  const lines = [
    "Indicator,Valoare",
    `Vânzări net,${o.sales.net}`,
    `Total facturat,${o.sales.gross}`,
    `Încasat,${o.sales.incasat}`,
    `De încasat,${o.sales.de_incasat}`,
    `Nr. facturi,${o.sales.nr_facturi}`,
    `Conversie oferte %,${o.offers.conversion_rate}`,
    `Rată câștig oportunități %,${o.opportunities.win_rate}`,
    `Pipeline ponderat,${o.opportunities.weighted_value}`,
    `Creanțe total,${o.receivables.total}`,
    "",
    "Agent,Facturat,Nr facturi",
    ...o.by_agent.map((a) => `${quoted(a.agent ?? "")},${a.gross},${a.nr}`),
  ];
  return CSV_BOM + lines.join("\n");
}

export function exportFileName(from: string, to: string, extension: "csv" | "pdf"): string {
  return builtFileName`analize_${from}_${to}.${extension}`;
}

export interface LabelledBar {
  key: string;
  label: string;
  value: number;
  color: string;
}

const STAGES: [string, string, string][] = [
  ["lead", "Lead", chartColors.slate],
  ["qualified", "Calificat", chartColors.blue],
  ["proposal", "Propunere", chartColors.indigo],
  ["negotiation", "Negociere", chartColors.violet],
  ["won", "Câștigate", chartColors.emerald],
  ["lost", "Pierdute", chartColors.red],
];

/** Pipeline stages with deals, in the pipeline's order. */
export function stageBars(byStage: Record<string, number>): LabelledBar[] {
  return STAGES.filter(([key]) => (byStage[key] ?? 0) > 0).map(([key, label, color]) => ({ key, label, value: byStage[key], color }));
}

export const offerStatusChartLabels: Record<string, string> = {
  draft: "Ciornă",
  sent: "Trimise",
  accepted: "Acceptate",
  rejected: "Refuzate",
  converted_invoice: "Facturate",
  sold: "Vândute",
  expired: "Expirate",
  cancelled: "Anulate",
};

/** Offers by status, largest first; unknown statuses by their key. */
export function offerStatusBars(byStatus: Record<string, number>): LabelledBar[] {
  return Object.entries(byStatus)
    .map(([key, value]) => ({ key, label: ownEntry(offerStatusChartLabels, key) ?? key, value, color: chartColors.indigo }))
    .sort((a, b) => b.value - a.value);
}

const PROJECT_STATUSES: Record<string, [string, string]> = {
  planned: ["Planificate", chartColors.blue],
  active: ["Active", chartColors.indigo],
  on_hold: ["În așteptare", chartColors.amber],
  done: ["Finalizate", chartColors.emerald],
  cancelled: ["Anulate", chartColors.slate],
};

/** Project statuses with a count; any other status is drawn in slate under its key. */
export function projectStatusSlices(byStatus: Record<string, number>): LabelledBar[] {
  return Object.entries(byStatus)
    .filter(([, value]) => value > 0)
    .map(([key, value]) => {
      const known = ownEntry(PROJECT_STATUSES, key);
      return { key, label: known ? known[0] : key, value, color: known ? known[1] : chartColors.slate };
    });
}

/** Receivables by delay, in the buckets' fixed order and colours. */
export function agingBars(buckets: { b0_30: string; b31_60: string; b61_90: string; b90p: string }): LabelledBar[] {
  return [
    { key: "b0_30", label: "0–30", value: amount(buckets.b0_30), color: chartColors.emerald },
    { key: "b31_60", label: "31–60", value: amount(buckets.b31_60), color: chartColors.amber },
    { key: "b61_90", label: "61–90", value: amount(buckets.b61_90), color: chartColors.orange },
    { key: "b90p", label: ">90", value: amount(buckets.b90p), color: chartColors.red },
  ];
}

const RFM_COLORS: Record<string, string> = {
  Campioni: chartColors.emerald,
  Loiali: chartColors.indigo,
  Noi: chartColors.blue,
  "La risc": chartColors.amber,
  Adormiți: chartColors.red,
  Ocazionali: chartColors.slate,
};

export function rfmColor(segment: string, index: number): string {
  return ownEntry(RFM_COLORS, segment) ?? paletteColor(index);
}

/** The new-versus-returning ring, a zero part left out. */
export function newVsReturningSlices(n: { new: number; returning: number }): LabelledBar[] {
  return [
    { key: "new", label: "Noi", value: n.new, color: chartColors.blue },
    { key: "returning", label: "Recurenți", value: n.returning, color: chartColors.indigo },
  ].filter((s) => s.value > 0);
}

export const expenseCategoryLabels: Record<string, string> = {
  utilitati: "Utilități",
  chirie: "Chirie",
  salarii: "Salarii",
  combustibil: "Combustibil",
  marketing: "Marketing",
  software: "Software / abonamente",
  consultanta: "Consultanță",
  protocol: "Protocol / reprezentanță",
  transport: "Transport",
  delegatii: "Delegații",
  echipament: "Echipament",
  altele: "Altele",
};

export function expenseCategoryLabel(key: string): string {
  return ownEntry(expenseCategoryLabels, key) ?? key;
}

const ABC_COLORS: Record<string, string> = { A: chartColors.emerald, B: chartColors.amber, C: chartColors.slate };

export function abcColor(cls: string): string {
  return ownEntry(ABC_COLORS, cls) ?? chartColors.slate;
}

/** The ABC chart has nothing to show when no class has a product. */
export function abcIsEmpty(abc: { count: number }[]): boolean {
  return abc.every((c) => c.count === 0);
}

/** The target bar's fill and colour: full and green from 100 %. */
export function targetBar(progress: number): { fillPercent: number; reached: boolean } {
  return { fillPercent: Math.max(0, Math.min(100, progress)), reached: progress >= 100 };
}

export const impactClass: Record<string, string> = {
  ridicat: "bg-red-100 text-red-700",
  mediu: "bg-amber-100 text-amber-700",
};

export function impactBadgeClass(impact: string): string {
  return ownEntry(impactClass, impact) ?? "bg-slate-100 text-slate-600";
}
