import { describe, expect, it } from "vitest";
import { passwordStrength } from "./password-strength";

describe("password strength meter", () => {
  it.each([
    ["abcdefgh1234", 2, "Medie", 3],
    ["Abcdefgh1234", 2, "Medie", 4],
    ["Abcdefgh123!", 3, "Puternică", 5],
    ["Abcdefg123!", 1, "Slabă", 4],
    ["abcdefghijkl", 1, "Slabă", 2],
    ["ABCDEFGHIJKL", 1, "Slabă", 2],
    ["parolăparolă", 2, "Medie", 3],
    ["", 1, "Slabă", 0],
  ])("rates %j as level %i (%s) with %i checks passed", (password, level, label, passed) => {
    const strength = passwordStrength(password);
    expect(strength.level).toBe(level);
    expect(strength.label).toBe(label);
    expect(strength.checks.filter((c) => c.passed)).toHaveLength(passed);
  });

  it("lists the five checks in order", () => {
    expect(passwordStrength("x").checks.map((c) => c.label)).toEqual([
      "Cel puțin 12 caractere",
      "O literă mică (a-z)",
      "O literă mare (A-Z)",
      "O cifră (0-9)",
      "Un simbol (!?@#…)",
    ]);
  });
});
