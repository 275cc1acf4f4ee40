import { describe, expect, it } from "vitest";
import { safeInternalTarget } from "./safe-next";

const origin = "http://localhost:1430";

describe("target after sign-in", () => {
  it.each([
    ["/facturi", "/facturi"],
    ["/facturi?status=paid#top", "/facturi?status=paid#top"],
    ["/setari/cont/", "/setari/cont/"],
    ["/a/../dashboard", "/dashboard"],
  ])("keeps the in-app path %s", (next, expected) => {
    expect(safeInternalTarget(next, origin)).toBe(expected);
  });

  it.each([
    ["missing", null],
    ["empty", ""],
    ["another site's address", "https://evil.example/login"],
    ["a protocol-relative address", "//evil.example"],
    ["a backslash that browsers read as a slash", "/\\evil.example"],
    ["a backslash further on", "/x/..\\..\\\\evil.example"],
    ["a script", "javascript:alert(1)"],
    ["a tab that the URL parser drops", "/\t/evil.example"],
    ["a newline", "/dashboard\n"],
    ["a relative path", "dashboard"],
    ["a data address", "data:text/html,hi"],
    ["a parent step before a double slash", "/..//evil.example"],
    ["an encoded parent step before a double slash", "/.%2e//evil.example"],
    ["a step back past the root", "/a/../..//evil.example"],
    ["encoded slashes", "/%2F%2Fhost"],
    ["an encoded parent step and an encoded slash", "/%2e%2e/%2f/host"],
    ["a backslash right after the root", "/\\host"],
  ])("sends %s to the dashboard", (_case, next) => {
    expect(safeInternalTarget(next, origin)).toBe("/dashboard");
  });

  it("accepts a caller's own fallback", () => {
    expect(safeInternalTarget("//evil.example", origin, "/login")).toBe("/login");
  });
});
