import { describe, expect, it } from "vitest";
import { userInitials, userShortName } from "./user-label";

describe("user menu label", () => {
  it.each([
    ["Ana Maria Pop", "ana@firma.ro", "AM"],
    ["  ion  ", null, "I"],
    ["", "ștefan@firma.ro", "Ș"],
    [null, null, "?"],
    ["   ", "", "?"],
  ])("initials of %j / %j are %s", (name, email, expected) => {
    expect(userInitials(name, email)).toBe(expected);
  });

  it("shows the full name, else the e-mail before @", () => {
    expect(userShortName("Ana Pop", "ana@firma.ro")).toBe("Ana Pop");
    expect(userShortName(null, "ana@firma.ro")).toBe("ana");
  });
});
