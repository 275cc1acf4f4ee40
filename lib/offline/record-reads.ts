/**
 * Where a queued write's record shows. By default a PATCH or PUT to C/{id} lands on the read of
 * C/{id} itself and on the item {id} of every list read of C (any query, any page), and a DELETE
 * of C/{id} hides that item. A resource whose writes and reads do not share those paths says so
 * once, next to its API object.
 */
export interface RecordReads {
  /** Other list reads holding the resource's records; "*" stands for one path segment. */
  lists?: string[];
  /** Parts of a record written on a path of their own (C/{id}/{part}, a part may span segments): they land on C/{id}, whatever the write's method. */
  parts?: string[];
  /** Reads of one record on a path of their own (C/{id}/{view}): they show the record's writes as C/{id} does. */
  views?: string[];
  /** The field that holds a record's id in its lists, when it is not `id` (a member's `user_id`). */
  key?: string;
  /** How a list in a write's body changes the record's list of the same name, where the default reading does not hold. */
  bodyLists?: Record<string, ListChange>;
  /**
   * The fields a DELETE of a record leaves on it when the service keeps the row (a cancelled
   * offer's status): the row stays in lists with them, where the default hides it. A list asked
   * with one of these fields as a filter of another value still loses it, as the service's would.
   */
  deleteLeaves?: Record<string, string | number | boolean>;
  /**
   * The reads that leave a kept row out, as the service's do: a list path ("*" for a segment)
   * whose lists hold only active records, or a query filter `name=value` (`active_only=true`).
   */
  deleteUnlisted?: string[];
}

/**
 * A list in a write's body, as the write changes the record's list of the same name.
 * - `replaces`: the body's list is the new list. Each of its lines that names an old line by
 *   `match` (default `id`) keeps what the service added to it (a product's name, a cost) until the
 *   service answers; a line that names none is shown as sent.
 * - `lines`: the body names the lines it changes by its field `lines`, holding a line's `key`
 *   (default `id`); the other lines stay as they are.
 * - `ignored`: the list is no part of the record (ids to act on): laid nowhere.
 */
export type ListChange = { replaces: true; match?: string } | { lines: string; key?: string } | { ignored: true };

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
  /** The declared part the write was made on (C/{id}/{part}), else null. */
  part: string | null;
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

/** `record` split as C/{id}/{rest} for one of the collection's declared `rest`s, or null. */
function onOwnPath(record: string, declaredOf: (reads: RecordReads) => string[] | undefined): { collection: string; id: string; rest: string } | null {
  const segments = record.split("/");
  for (let restLength = 1; segments.length - restLength >= 3; restLength++) {
    const rest = segments.slice(-restLength).join("/");
    const collection = segments.slice(0, -restLength - 1).join("/");
    const reads = declared.get(collection);
    if (reads && declaredOf(reads)?.includes(rest)) return { collection, id: segments[segments.length - restLength - 1], rest };
  }
  return null;
}

export function writeTarget(path: string): WriteTarget {
  const record = pathOnly(path).replace(/\/+$/, "");
  const own = onOwnPath(record, (reads) => reads.parts);
  if (own) return { record: `${own.collection}/${own.id}`, collection: own.collection, id: decoded(own.id), part: own.rest };
  const segments = record.split("/");
  if (segments.length >= 3) return { record, collection: segments.slice(0, -1).join("/"), id: decoded(segments[segments.length - 1]), part: null };
  return { record, collection: null, id: null, part: null };
}

/** Whether a read (query cut) is the record's own read, or one of its declared views. */
export function isReadOf(target: WriteTarget, readPath: string): boolean {
  const path = pathOnly(readPath).replace(/\/+$/, "");
  if (path === target.record) return true;
  const view = onOwnPath(path, (reads) => reads.views);
  return view !== null && view.collection === target.collection && decoded(view.id) === target.id;
}

/** The declared reading of a body list of the collection's writes, if any. */
export function declaredListChange(collection: string | null, field: string): ListChange | undefined {
  if (collection === null) return undefined;
  const own = declared.get(collection)?.bodyLists;
  return own && Object.prototype.hasOwnProperty.call(own, field) ? own[field] : undefined;
}

/** What a DELETE leaves of the collection's records, when the service keeps them. */
export function deleteLeaves(collection: string | null): Record<string, string | number | boolean> | undefined {
  return collection === null ? undefined : declared.get(collection)?.deleteLeaves;
}

/** Whether a list read leaves out a row its DELETE kept (`deleteUnlisted`). */
export function unlistsKept(collection: string | null, readPath: string): boolean {
  if (collection === null) return false;
  const at = readPath.indexOf("?");
  const query = new URLSearchParams(at === -1 ? "" : readPath.slice(at + 1));
  const path = pathOnly(readPath).replace(/\/+$/, "");
  return (declared.get(collection)?.deleteUnlisted ?? []).some((read) => {
    const eq = read.indexOf("=");
    if (eq === -1) return matches(read, path);
    const name = read.slice(0, eq);
    return query.has(name) && query.getAll(name).every((asked) => asked === read.slice(eq + 1));
  });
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
