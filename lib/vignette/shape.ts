import { isJsonObject, malformedAnswer } from "@/lib/api/answer-shape";

export { malformedAnswer };

export type Row = Record<string, unknown>;

export function record(value: unknown, what: string): Row {
  if (!isJsonObject(value)) throw malformedAnswer(what);
  return value;
}

export function list(value: unknown, what: string): unknown[] {
  if (!Array.isArray(value)) throw malformedAnswer(what);
  return value;
}

/** A text field; `fallback` when absent, refused when absent without one or of another type. */
export function text(row: Row, key: string, fallback?: string): string {
  const value = row[key];
  if (typeof value === "string") return value;
  if ((value === undefined || value === null) && fallback !== undefined) return fallback;
  throw malformedAnswer(key);
}

/** A decimal amount, as text (a number is accepted and written out). */
export function decimal(row: Row, key: string, fallback?: string): string {
  const value = row[key];
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return text(row, key, fallback);
}

export function flag(row: Row, key: string, fallback?: boolean): boolean {
  const value = row[key];
  if (typeof value === "boolean") return value;
  if (value === undefined && fallback !== undefined) return fallback;
  throw malformedAnswer(key);
}

export function integer(row: Row, key: string): number {
  const value = row[key];
  if (typeof value === "number" && Number.isInteger(value)) return value;
  throw malformedAnswer(key);
}
