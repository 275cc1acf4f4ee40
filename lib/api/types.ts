/** The list envelope: `count` is the number of all matches; paged with `limit` and `offset`. */
export interface ListResponse<T> {
  items: T[];
  count: number;
}

export function isListResponse(value: unknown): value is ListResponse<unknown> {
  return Boolean(
    value &&
      typeof value === "object" &&
      Array.isArray((value as { items?: unknown }).items) &&
      typeof (value as { count?: unknown }).count === "number",
  );
}
