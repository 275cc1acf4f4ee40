import { describe, expect, it } from "vitest";
import { parseStoredVariant } from "./app-variant";

describe("stored interface variant", () => {
  it.each([
    [null, "pro"],
    ["lite", "lite"],
    ["pro", "pro"],
    ["LITE", "pro"],
    ['{"state":{"variant":"lite"},"version":0}', "lite"],
    ["{broken", "pro"],
  ])("%j reads as %s", (raw, expected) => {
    expect(parseStoredVariant(raw)).toBe(expected);
  });
});
