import { describe, expect, it } from "vitest";
import { initialsOf } from "./initials";

describe("initialsOf", () => {
  it.each([
    ["Ana", "ana@firma.ro", "AN"],
    ["  Ana Maria Pop  ", null, "AM"],
    ["Ion Popescu", "x@y.ro", "IP"],
    ["", "mihai@firma.ro", "MI"],
    [null, " ștefan@firma.ro ", "ȘT"],
    [null, null, ""],
  ])("%s / %s → %s", (name, email, expected) => expect(initialsOf(name, email)).toBe(expected));
});
