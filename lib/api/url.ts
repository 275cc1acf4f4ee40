import { getApiBase } from "./api-base";

export type QueryValue = string | number | boolean | null | undefined;

/**
 * "?a=1&b=x" from a filter object, in the object's order: keys whose value is
 * none or the empty text are left out; values are URL-encoded. Empty filters give "".
 */
export function buildQueryString(filters?: object | null): string {
  if (!filters) return "";
  const parts: string[] = [];
  for (const [name, value] of Object.entries(filters)) {
    if (value === null || value === undefined || value === "") continue;
    parts.push(`${encodeURIComponent(name)}=${encodeURIComponent(String(value))}`);
  }
  return parts.length ? `?${parts.join("&")}` : "";
}

/**
 * One path segment, URL-encoded. An empty, "." or ".." value would make the URL
 * point at another endpoint, so it is refused.
 */
export function pathSegment(value: string | number): string {
  const text = String(value);
  if (text === "" || text === "." || text === "..") {
    throw new TypeError(`Invalid path segment: "${text}"`);
  }
  return encodeURIComponent(text);
}

/** The absolute URL of an API path, for links (logos, previews, public downloads). */
export function apiLink(path: string): string {
  return getApiBase() + path;
}

/**
 * A path with every interpolated value encoded as one segment:
 * apiPath`/facturi/${id}/pdf`. Use it wherever an id or a slug goes into a path.
 */
export function apiPath(strings: TemplateStringsArray, ...values: Array<string | number>): string {
  let out = strings[0];
  values.forEach((value, index) => {
    out += pathSegment(value) + strings[index + 1];
  });
  return out;
}
