import { ApiError } from "./api-error";

/**
 * An answer that is not of the promised shape fails the call like a refusal: a form drawn from
 * it would show defaults and save them over what the service holds. Its detail is not meant for
 * the user, so screens show their own failure text.
 */
export function malformedAnswer(reason: string): ApiError {
  return new ApiError(502, "malformed_answer", `Răspuns neașteptat de la serviciu (${reason}).`, false);
}

/** Whether a value is a JSON object (not null, not a list). */
export function isJsonObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * What a record's field holds: `"text"` (a number passes too, read as its text: every screen may
 * treat it as a string), `"number"` (a number, or a decimal written as text, as the service sends
 * amounts), `"integer"` (a whole number, one written as text read as the number, so that a form
 * sends it back as a number), `"flag"`, `"list"`, `"object"`.
 */
export type FieldKind = "text" | "number" | "integer" | "flag" | "list" | "object";

/**
 * A list of records, each row read by its record shape: a row's field of another kind reads as
 * missing (a number where text belongs, as its text), so no list screen draws an object as a cell.
 * A row that is not an object is left out: it is no record to show. A row need not hold any of
 * the shape's fields.
 */
export interface RowsShape {
  rows: RecordShape;
}

/** A field's kind, or for a section of settings the record it holds, or for a list of records its rows' shape. */
export type FieldShape = FieldKind | RecordShape | RowsShape;

/**
 * One record or settings object. `object` names the fields that make it that record, with their
 * kinds: the answer must hold at least one of them, unless its every field has a default
 * (`optional`); `fields` names other fields its screens read. A declared field of another kind is
 * read as missing, so no screen calls a list's methods on a text; `defaults` gives the value a
 * missing (or null) field takes where its rules give one. `orNull` lets a read say "nothing
 * stored" with `null` where its service does.
 */
export interface RecordShape {
  object: Readonly<Record<string, FieldShape>>;
  fields?: Readonly<Record<string, FieldShape>>;
  orNull?: boolean;
  optional?: boolean;
  defaults?: Readonly<Record<string, unknown>>;
}

/** What a read promises: `"list"`, a JSON list; `"object"`, a JSON object of any keys (a map by code); a record; or a list of records. */
export type AnswerShape = "list" | "object" | RecordShape | RowsShape;

/** The list envelope (`items`, `count`), its rows read by `row` when given. */
export function listEnvelope(row?: RecordShape): RecordShape {
  return { object: { items: row ? { rows: row } : "list", count: "number" } };
}

const own = (value: object, key: string) => Object.prototype.hasOwnProperty.call(value, key);

function isDecimalText(value: string): boolean {
  return value.trim() !== "" && Number.isFinite(Number(value));
}

const isRows = (shape: FieldShape | AnswerShape): shape is RowsShape => typeof shape === "object" && own(shape, "rows");

/** Each record of the list read by its shape; `dropped` gets each row field of another kind once, as `[].field`. */
function normalisedRows(list: unknown[], shape: RecordShape, dropped: string[]): Record<string, unknown>[] {
  const inRows: string[] = [];
  const rows = list.filter(isJsonObject).map((row) => normalisedRecord(row, shape, inRows));
  for (const key of new Set(inRows)) dropped.push(`[].${key}`);
  return rows;
}

/** The field as its kind reads it, or `undefined` when it is of another kind. Null stays null: the service's "not set". */
export function fieldAs(kind: FieldShape, value: unknown, dropped: string[] = []): unknown {
  if (value === null) return null;
  if (isRows(kind)) return Array.isArray(value) ? normalisedRows(value, kind.rows, dropped) : undefined;
  if (typeof kind === "object") {
    const section = readShape(value, kind);
    if (section.fault) return undefined;
    dropped.push(...section.dropped);
    return section.value;
  }
  switch (kind) {
    case "text":
      if (typeof value === "number") return Number.isFinite(value) ? String(value) : undefined;
      return typeof value === "string" ? value : undefined;
    case "number":
      if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
      return typeof value === "string" && isDecimalText(value) ? value : undefined;
    case "integer": {
      const number = typeof value === "string" && isDecimalText(value) ? Number(value) : value;
      return typeof number === "number" && Number.isSafeInteger(number) ? number : undefined;
    }
    case "flag":
      return typeof value === "boolean" ? value : undefined;
    case "list":
      return Array.isArray(value) ? value : undefined;
    case "object":
      return isJsonObject(value) ? value : undefined;
  }
}

/** The record with each declared field read by its kind and the defaults filled in; other fields as they came. */
function normalisedRecord(answer: Record<string, unknown>, shape: RecordShape, dropped: string[]): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  // Own fields only: `{"__proto__": {...}}` holds none of a record's fields.
  for (const key of Object.keys(answer)) {
    if (key === "__proto__") continue;
    const kind = own(shape.object, key) ? shape.object[key] : shape.fields && own(shape.fields, key) ? shape.fields[key] : undefined;
    const inField: string[] = [];
    const value = kind ? fieldAs(kind, answer[key], inField) : answer[key];
    for (const inner of inField) dropped.push(`${key}${inner.startsWith("[") ? "" : "."}${inner}`);
    if (value !== undefined) out[key] = value;
    else if (answer[key] !== undefined) dropped.push(key);
  }
  for (const [key, value] of Object.entries(shape.defaults ?? {})) {
    if (out[key] === undefined || out[key] === null) out[key] = value;
  }
  return out;
}

export interface ShapeOutcome {
  fault: string | null;
  /** The answer to hand on: for a record, its normalised copy. */
  value: unknown;
  /** The declared fields of another kind, read as missing. */
  dropped: string[];
}

/** Whether the answer keeps the promise (with the answer to use), or why not. */
export function readShape(answer: unknown, shape: AnswerShape): ShapeOutcome {
  const dropped: string[] = [];
  if (shape === "list") return { fault: Array.isArray(answer) ? null : "not a list", value: answer, dropped };
  if (isRows(shape)) return Array.isArray(answer) ? { fault: null, value: normalisedRows(answer, shape.rows, dropped), dropped } : { fault: "not a list", value: answer, dropped };
  if (shape !== "object" && shape.orNull && answer === null) return { fault: null, value: null, dropped };
  if (!isJsonObject(answer)) return { fault: "not an object", value: answer, dropped };
  if (shape === "object") return { fault: null, value: answer, dropped };
  const value = normalisedRecord(answer, shape, dropped);
  // A record answered with none of its fields (or only wrong-typed ones) is not that record.
  const holdsOne = Object.entries(shape.object).some(([field, kind]) => field !== "__proto__" && own(answer, field) && fieldAs(kind, answer[field]) !== undefined);
  if (!holdsOne && !shape.optional) return { fault: "none of its fields", value: answer, dropped };
  return { fault: null, value, dropped };
}

/** Why the answer does not keep the promise, or null when it does. */
export function shapeFault(answer: unknown, shape: AnswerShape): string | null {
  return readShape(answer, shape).fault;
}

/** The answer (a record normalised) when it keeps the promise; else the failed read every screen already shows. */
export function checkedAnswer<T>(answer: unknown, shape: AnswerShape, what: string): T {
  const { fault, value, dropped } = readShape(answer, shape);
  // Read as missing, and said: the screen shows its default, whoever looks sees why.
  if (dropped.length > 0 && !fault) console.error(`Unexpected answer from ${what}: ${dropped.join(", ")} of another kind, read as missing.`);
  if (fault) {
    // A service answering the wrong shape is a fault of its own: say where, for whoever looks.
    console.error(`Unexpected answer from ${what}: ${fault}.`);
    throw malformedAnswer(what);
  }
  return value as T;
}
