/** The n-th non-empty part of a path (from 0), URI-decoded; "" when there is none. */
export function pathSegment(path: string, n: number): string {
  const parts = path.split("/").filter((p) => p !== "");
  const part = parts[n];
  if (part === undefined) return "";
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}
