import { readFileSync } from "node:fs";
import path from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { readTypesTable, surveyReads, type ReadCall } from "./read-survey";
import { answerAs, shapeFor, type ReadNode } from "./read-types";

describe("reading an answer by its type", () => {
  const row: ReadNode = { f: { name: "t", note: "t?", city: "t0", code: "s", tags: { l: "t" }, client: { f: { name: "t" } }, labels: { f: {}, m: "t" }, total: "n?", paid: "n0" } };

  it.each([
    ["a text stays", { name: "Ana" }, { name: "Ana" }],
    ["a number where text belongs reads as its text", { name: 7 }, { name: "7" }],
    ["an object where required text belongs reads as empty text", { name: { text: "7" } }, { name: "" }],
    ["a list where optional text belongs is left out", { name: "a", note: ["7"] }, { name: "a" }],
    ["a list where nullable text belongs reads as null", { name: "a", city: ["7"] }, { name: "a", city: null }],
    ["null and a missing field stay the service's not set", { name: null }, { name: null }],
    ["a plain value stays where one of several belongs", { name: "a", code: 7 }, { name: "a", code: 7 }],
    ["an object where a plain value belongs reads as empty text", { name: "a", code: { x: 1 } }, { name: "a", code: "" }],
    ["a list of texts leaves out its entries of another kind", { name: "a", tags: ["x", { x: 1 }, 3, ["y"], ""] }, { name: "a", tags: ["x", "3", ""] }],
    ["a nested record is read by its fields", { name: "a", client: { name: { x: 1 } } }, { name: "a", client: { name: "" } }],
    ["a record of another kind is left as it came", { name: "a", client: "Ana" }, { name: "a", client: "Ana" }],
    ["a map's fields are read by their kind", { name: "a", labels: { ro: "x", en: { x: 1 } } }, { name: "a", labels: { ro: "x", en: "" } }],
    ["an amount stays a number or a decimal text", { name: "a", total: 7.5, paid: "12.50" }, { name: "a", total: 7.5, paid: "12.50" }],
    ["an amount of another kind is left out, or null where it may be", { name: "a", total: { x: 1 }, paid: ["7"] }, { name: "a", paid: null }],
    ["fields the type does not name stay as they came", { name: "a", extra: { x: 1 } }, { name: "a", extra: { x: 1 } }],
  ])("%s", (_, answer, expected) => {
    const { value } = answerAs({ f: { items: { l: row } } }, { items: [answer] });
    expect(value).toEqual({ items: [expected] });
  });

  it("names each field of another kind, and none read from a number", () => {
    expect(answerAs({ l: row }, [{ name: 7, note: {} }, { client: { name: [] } }]).changed).toEqual(["[].note", "[].client.name"]);
  });

  it("keeps a field named __proto__ out of the record's prototype", () => {
    const answer = JSON.parse('{"__proto__": {"name": {"x": 1}}, "name": "a"}');
    const { value } = answerAs({ f: { name: "t" }, m: { f: { name: "t" } } }, answer);
    expect(Object.getPrototypeOf(value)).toBe(Object.prototype);
    expect((value as { name: string }).name).toBe("a");
  });

  it("takes the read whose pattern holds the most written path", () => {
    const patterns = [
      { test: /^\/facturi\/[^/]*$/, weight: 9, shape: "t" as ReadNode },
      { test: /^\/facturi\/templates$/, weight: 18, shape: "s" as ReadNode },
    ];
    expect(shapeFor(patterns, "/facturi/templates")).toBe("s");
    expect(shapeFor(patterns, "/facturi/12")).toBe("t");
    expect(shapeFor(patterns, "/clienti")).toBeNull();
  });
});

describe("the table of the reads", () => {
  let calls: ReadCall[] = [];
  beforeAll(() => {
    calls = surveyReads();
  }, 120_000);

  it("is made from today's source (npm run read-types writes it)", () => {
    const committed = JSON.parse(readFileSync(path.join(__dirname, "read-types.json"), "utf8"));
    expect(committed).toEqual(readTypesTable(calls));
  });

  it("holds every read whose answer type holds text, a factory's once for each of its paths", () => {
    const held = new Set(readTypesTable(calls).reads.map(([pattern]) => pattern));
    expect(calls.filter((call) => call.shape !== null && !held.has(call.pattern)).map((call) => `${call.where} ${call.pattern}`)).toEqual([]);
    expect(calls.map((call) => call.pattern)).toEqual(expect.arrayContaining(["/facturi/[^/]*", "/agricultura/ferme[^/]*", "/admin/tenants/[^/]*/roles", "/conturi-casa", "/legaturi/[^/]*/[^/]*/timeline"]));
  });

  it("leaves out a path read under two types that do not agree", () => {
    const table = readTypesTable([
      { where: "a.ts:1", pattern: "/a", shape: "t" },
      { where: "b.ts:1", pattern: "/a", shape: "s" },
      { where: "c.ts:1", pattern: "/b", shape: "t" },
      { where: "d.ts:1", pattern: "/b", shape: "t" },
      { where: "e.ts:1", pattern: "[^/]*/status", shape: "t" },
    ]);
    expect(table).toEqual({ shapes: ["t"], reads: [["/b", 0]] });
  });
});
