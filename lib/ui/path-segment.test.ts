import { describe, expect, it } from "vitest";
import { pathSegment } from "./path-segment";

describe("reading an id from the path", () => {
  it.each([
    ["/contracte/42/", 1, "42"],
    ["/transport/curse/42", 2, "42"],
    ["/c/ab%20cd", 1, "ab cd"],
    ["//contracte//7", 1, "7"],
    ["/contracte", 1, ""],
    ["/x/%E0%A4%A", 1, "%E0%A4%A"],
  ])("%s segment %i is %j", (path, n, expected) => {
    expect(pathSegment(path, n)).toBe(expected);
  });
});
