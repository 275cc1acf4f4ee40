import { describe, expect, it } from "vitest";
import { joinFullName, splitFullName } from "./full-name";

describe("name fields of the profile dialog", () => {
  it.each([
    ["Popescu Ana Maria", "Popescu", "Ana Maria"],
    ["  Popescu   Ana Maria ", "Popescu", "Ana Maria"],
    ["Popescu\tAna", "Popescu", "Ana"],
    ["Popescu", "Popescu", ""],
    ["", "", ""],
  ])("opens %j as Nume %j and Prenume %j", (full, nume, prenume) => {
    expect(splitFullName(full)).toEqual({ nume, prenume });
  });

  it("saves a three-word name back unchanged", () => {
    const { nume, prenume } = splitFullName("Popescu Ana Maria");
    expect(joinFullName(nume, prenume)).toBe("Popescu Ana Maria");
  });

  it.each([
    [" Popescu ", "", "Popescu"],
    ["", " Ana ", "Ana"],
    ["  ", "  ", ""],
    ["Popescu ", " Ana", "Popescu Ana"],
  ])("never produces double spaces from %j and %j", (nume, prenume, expected) => {
    expect(joinFullName(nume, prenume)).toBe(expected);
  });

  it("treats a missing name as empty", () => {
    expect(splitFullName(null)).toEqual({ nume: "", prenume: "" });
  });
});
