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

/** A field's kind, or for a section of settings the record it holds, read the same way. */
export type FieldShape = FieldKind | RecordShape;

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

/** What a read promises: `"list"`, a JSON list; `"object"`, a JSON object of any keys (a map by code); or a record. */
export type AnswerShape = "list" | "object" | RecordShape;

const own = (value: object, key: string) => Object.prototype.hasOwnProperty.call(value, key);

function isDecimalText(value: string): boolean {
  return value.trim() !== "" && Number.isFinite(Number(value));
}

/** The field as its kind reads it, or `undefined` when it is of another kind. Null stays null: the service's "not set". */
export function fieldAs(kind: FieldShape, value: unknown): unknown {
  if (value === null) return null;
  if (typeof kind === "object") {
    const section = readShape(value, kind);
    return section.fault ? undefined : section.value;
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
    const value = kind ? fieldAs(kind, answer[key]) : answer[key];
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
