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
 * The answer of a read that promises one object (a settings form's stored values): `null`, a list,
 * a text or nothing is a failed read, never "nothing stored". Use it as `.then(objectAnswer(path))`.
 */
export function objectAnswer<T extends object>(what: string): (answer: unknown) => T {
  return (answer) => {
    if (!isJsonObject(answer)) throw malformedAnswer(what);
    return answer as T;
  };
}
