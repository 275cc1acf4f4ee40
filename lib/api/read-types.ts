/**
 * Every read's texts as their answer types say, from the table the type checker made of the
 * client's reads (read-types.json): a screen that draws or trims a text never meets an object, a
 * list or a number in its place, whether or not its read declares its fields.
 *
 * A node says what a value holds: `t` text (a number reads as its text), `s` text or another plain
 * value, `n` a number (or text: the service writes amounts as decimals); each followed by what
 * stands in for a value of another kind: nothing for an empty text, `?` for the field left out,
 * `0` for null. `{ l }` is a list of such values (one of another kind
 * is left out of it), `{ f, m }` a record of such fields (`m` for the fields of a map). Null and a
 * missing field stay as they are: the service's "not set".
 */
export type ReadNode = "t" | "t?" | "t0" | "s" | "s?" | "s0" | "n?" | "n0" | { l: ReadNode } | { f: Record<string, ReadNode>; m?: ReadNode };

export interface ReadTypes {
  shapes: ReadNode[];
  /** A path's pattern (a regular expression's text) and the number of its shape. */
  reads: [string, number][];
}

const OUT = Symbol("another kind");
type Read = unknown | typeof OUT;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isPlain = (value: unknown) => typeof value === "string" || typeof value === "boolean" || (typeof value === "number" && Number.isFinite(value));

function stand(node: string): Read {
  return node.endsWith("?") ? OUT : node.endsWith("0") ? null : "";
}

/** The value as the node reads it (changed in place), or OUT where a field of another kind is to be left out. */
function readAs(node: ReadNode, value: unknown, changed: string[], at: string): Read {
  if (value === null || value === undefined) return value;
  if (typeof node === "string") {
    const text = node.startsWith("t");
    if (typeof value === "string") return value;
    if (node.startsWith("n")) {
      if (typeof value === "number" && Number.isFinite(value)) return value;
      changed.push(at || "(answer)");
      return stand(node);
    }
    if (typeof value === "number" && Number.isFinite(value)) return text ? String(value) : value;
    if (!text && isPlain(value)) return value;
    changed.push(at || "(answer)");
    return stand(node);
  }
  if ("l" in node) {
    if (!Array.isArray(value)) return value;
    let kept = 0;
    for (let i = 0; i < value.length; i++) {
      const read = readAs(node.l, value[i], changed, `${at}[]`);
      // A text of another kind in a list of texts is no entry of it.
      if (read === OUT || (typeof node.l === "string" && read === "" && value[i] !== "")) continue;
      value[kept++] = read;
    }
    value.length = kept;
    return value;
  }
  if (!isRecord(value)) return value;
  for (const key of Object.keys(value)) {
    // JSON may hold a field named so; it is no record's field, and assigning it sets the prototype.
    if (key === "__proto__") continue;
    const field = Object.prototype.hasOwnProperty.call(node.f, key) ? node.f[key] : node.m;
    if (!field) continue;
    const read = readAs(field, value[key], changed, at ? `${at}.${key}` : key);
    if (read === OUT) delete value[key];
    else value[key] = read;
  }
  return value;
}

interface Compiled {
  patterns: { test: RegExp; weight: number; shape: ReadNode }[];
}

let compiled: Promise<Compiled> | null = null;

function table(): Promise<Compiled> {
  compiled ??= import("./read-types.json").then(({ default: types }) => ({
    patterns: (types as unknown as ReadTypes).reads.map(([pattern, shape]) => ({
      test: new RegExp(`^${pattern}$`),
      // The pattern with the most written text is the read's own ("/facturi/templates/list" over "/facturi/…").
      weight: pattern.replace(/\[\^\/\]\*/g, "").length,
      shape: (types as unknown as ReadTypes).shapes[shape],
    })),
  }));
  return compiled;
}

/** The shape of the read of this path (its query left out), or null where the table has none. */
export function shapeFor(patterns: Compiled["patterns"], path: string): ReadNode | null {
  let best: Compiled["patterns"][number] | null = null;
  for (const pattern of patterns) if ((!best || pattern.weight > best.weight) && pattern.test.test(path)) best = pattern;
  return best?.shape ?? null;
}

/** The answer read as its node says (changed in place), with the fields of another kind named. */
export function answerAs(node: ReadNode, answer: unknown): { value: unknown; changed: string[] } {
  const changed: string[] = [];
  const value = readAs(node, answer, changed, "");
  return { value: value === OUT ? undefined : value, changed };
}

/** A read's answer with its texts as its type says; a field of another kind is said, for whoever looks. */
export async function typedAnswer(path: string, answer: unknown): Promise<unknown> {
  const node = shapeFor((await table()).patterns, path.split("?")[0]);
  if (!node) return answer;
  const { value, changed } = answerAs(node, answer);
  if (changed.length > 0) console.error(`Unexpected answer from ${path.split("?")[0]}: ${[...new Set(changed)].join(", ")} of another kind, read by its type.`);
  return value;
}
