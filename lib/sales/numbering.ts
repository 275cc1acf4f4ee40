import type { DocumentSeries } from "@/lib/api/series";

/** `next_number` in decimal, zero-filled to `padding` digits; a longer number is not cut. */
export function padNumber(value: number, padding: number): string {
  const width = Number.isFinite(padding) ? Math.max(0, Math.floor(padding)) : 0;
  return String(Math.max(0, Math.floor(Number.isFinite(value) ? value : 0))).padStart(width, "0");
}

/** "F-CTR-2026-0001": [prefix + "-"] + code + "-" + the padded next number. */
export function seriesNextNumber(series: Pick<DocumentSeries, "code" | "number_prefix" | "next_number" | "number_padding">): string {
  const prefix = series.number_prefix ?? "";
  return `${prefix ? `${prefix}-` : ""}${series.code}-${padNumber(series.next_number, series.number_padding)}`;
}

/** Only active series are shown and offered. */
export function activeSeries<T extends Pick<DocumentSeries, "is_active">>(series: readonly T[]): T[] {
  return series.filter((s) => s.is_active);
}

/** The series of a kind shown as next: its default active series, else its first active one. */
export function nextSeriesOfKind(series: readonly DocumentSeries[], documentType: string): DocumentSeries | null {
  const ofKind = activeSeries(series.filter((s) => s.document_type === documentType));
  return ofKind.find((s) => s.is_default) ?? ofKind[0] ?? null;
}

/** The series a new form starts with: the default one, else the first. */
export function initialSeries<T extends Pick<DocumentSeries, "is_default">>(series: readonly T[]): T | null {
  return series.find((s) => s.is_default) ?? series[0] ?? null;
}

/** The number part of a document number: the text after the last "-". */
export function numberPartOf(documentNumber: string | null | undefined): string {
  const text = documentNumber ?? "";
  const dash = text.lastIndexOf("-");
  return dash < 0 ? text : text.slice(dash + 1);
}

/** What the number field of a new document shows until the user types: "0001" without series. */
export function suggestedNumber(series: Pick<DocumentSeries, "next_number" | "number_padding"> | null): string {
  return series ? padNumber(series.next_number, series.number_padding) : "0001";
}
