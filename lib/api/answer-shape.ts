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
 * What a read promises: `"list"`, a JSON list; `{ object: [...] }`, one record or settings object
 * holding at least one of the fields its screen reads; `"object"`, a JSON object of any keys
 * (a map by code). `orNull` lets a read say "nothing stored" with `null` where its service does.
 */
export type AnswerShape = "list" | "object" | { object: readonly string[]; orNull?: boolean };

/** Why the answer does not keep the promise, or null when it does. */
export function shapeFault(answer: unknown, shape: AnswerShape): string | null {
  if (shape === "list") return Array.isArray(answer) ? null : "not a list";
  if (shape !== "object" && shape.orNull && answer === null) return null;
  if (!isJsonObject(answer)) return "not an object";
  if (shape === "object") return null;
  // Own fields only: `{"__proto__": {...}}` holds none of a record's fields.
  return shape.object.some((field) => Object.prototype.hasOwnProperty.call(answer, field)) ? null : "none of its fields";
}

/** The answer when it keeps the promise; else the failed read every screen already shows. */
export function checkedAnswer<T>(answer: unknown, shape: AnswerShape, what: string): T {
  const fault = shapeFault(answer, shape);
  if (fault) {
    // A service answering the wrong shape is a fault of its own: say where, for whoever looks.
    console.error(`Unexpected answer from ${what}: ${fault}.`);
    throw malformedAnswer(what);
  }
  return answer as T;
}
