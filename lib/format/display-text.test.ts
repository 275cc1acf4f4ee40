import { describe, expect, it } from "vitest";
import { displayText, listOf } from "./display-text";

describe("a field of unknown shape shown as text", () => {
  const cycle: Record<string, unknown> = {};
  cycle.self = cycle;
  it.each([
    ["a text", "Rândul 3: CUI invalid", "Rândul 3: CUI invalid"],
    ["a number", 3, "3"],
    ["a boolean", false, "false"],
    ["nothing", null, ""],
    ["undefined", undefined, ""],
    ["an object", { row: 3, error: "CUI invalid" }, '{"row":3,"error":"CUI invalid"}'],
    ["a list", ["a", 2, null, { b: 1 }], 'a, 2, {"b":1}'],
    ["an object that refers to itself", cycle, ""],
    ["a function", () => "x", ""],
    ["a symbol", Symbol("s"), ""],
  ])("%s", (_label, value, text) => {
    expect(displayText(value)).toBe(text);
  });

  it.each([
    ["a list", [1, 2], [1, 2]],
    ["missing", undefined, []],
    ["null", null, []],
    ["an object", { length: 2 }, []],
    ["a text", "ab", []],
  ])("reads %s as a list", (_label, value, list) => {
    expect(listOf(value)).toEqual(list);
  });
});
