import { describe, expect, it } from "vitest";
import { isOwnKey, labelOf, ownEntry } from "./own-key";

const statusLabels: Record<string, string> = { draft: "Ciornă", sent: "Trimisă" };

describe("lookups by a string the service sent", () => {
  it.each([
    ["a known key", "draft", "Ciornă", true],
    ["an unknown key", "archived", undefined, false],
    ["__proto__", "__proto__", undefined, false],
    ["hasOwnProperty", "hasOwnProperty", undefined, false],
    ["toString", "toString", undefined, false],
    ["constructor", "constructor", undefined, false],
    ["valueOf", "valueOf", undefined, false],
    ["nothing", null, undefined, false],
    ["undefined", undefined, undefined, false],
  ])("%s", (_label, key, entry, own) => {
    expect(ownEntry(statusLabels, key)).toBe(entry);
    expect(isOwnKey(statusLabels, key)).toBe(own);
  });

  it.each([
    ["draft", "Ciornă"],
    ["archived", "archived"],
    ["__proto__", "__proto__"],
    ["toString", "toString"],
    ["", ""],
    [null, ""],
  ])("labels %j as %j", (value, label) => {
    expect(labelOf(statusLabels, value)).toBe(label);
  });
});
