/**
 * Where a queued write's record shows. By default a PATCH or PUT to C/{id} lands on the read of
 * C/{id} itself and on the item {id} of every list read of C (any query, any page), and a DELETE
 * of C/{id} hides that item. A resource whose writes and reads do not share those paths says so
 * once, next to its API object.
 */
export interface RecordReads {
  /** Other list reads holding the resource's records; "*" stands for one path segment. */
  lists?: string[];
  /** Parts of a record written on a path of their own (C/{id}/{part}): they land on C/{id}. */
  parts?: string[];
  /** The field that holds a record's id in its lists, when it is not `id` (a member's `user_id`). */
  key?: string;
}

const declared = new Map<string, RecordReads>();

export function declareRecordReads(collection: string, reads: RecordReads): void {
  declared.set(collection, reads);
}

/** The record a write lands on: its own read, and where it sits in lists. */
export interface WriteTarget {
  /** The record's own read, without query. */
  record: string;
  /** The collection whose lists hold the record, with the record's id there; none for a path of one segment. */
  collection: string | null;
  id: string | null;
}

export function pathOnly(path: string): string {
  const cut = path.search(/[?#]/);
  return cut === -1 ? path : path.slice(0, cut);
}

function decoded(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export function writeTarget(path: string): WriteTarget {
  const record = pathOnly(path).replace(/\/+$/, "");
  const segments = record.split("/");
  if (segments.length >= 4) {
    const collection = segments.slice(0, -2).join("/");
    if (declared.get(collection)?.parts?.includes(segments[segments.length - 1])) {
      const id = segments[segments.length - 2];
      return { record: `${collection}/${id}`, collection, id: decoded(id) };
    }
  }
  if (segments.length >= 3) return { record, collection: segments.slice(0, -1).join("/"), id: decoded(segments[segments.length - 1]) };
  return { record, collection: null, id: null };
}

function matches(pattern: string, path: string): boolean {
  const want = pattern.split("/");
  const got = path.split("/");
  return want.length === got.length && want.every((segment, i) => segment === got[i] || (segment === "*" && got[i] !== ""));
}

/** The field that names a record of the collection in its lists. */
export function recordKey(collection: string): string {
  return declared.get(collection)?.key ?? "id";
}

/** Whether a read (query cut) is a list of the collection's records. */
export function isListOf(collection: string, readPath: string): boolean {
  const path = pathOnly(readPath).replace(/\/+$/, "");
  if (path === collection) return true;
  return (declared.get(collection)?.lists ?? []).some((pattern) => matches(pattern, path));
}
