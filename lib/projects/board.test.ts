import { describe, expect, it } from "vitest";
import { initials } from "@/lib/opportunities/pipeline";
import { changedTaskPrice, hoursText, nonMembers, rateFieldText } from "./board";

describe("hours", () => {
  it.each([
    [0, "0h"],
    [3, "0.1h"],
    [45, "0.8h"],
    [120, "2h"],
    [125, "2.1h"],
  ])("%i min → %s", (m, text) => expect(hoursText(m)).toBe(text));
});

describe("team initials", () => {
  it.each([
    ["Popescu Ana Maria", "PA"],
    ["ana", "A"],
    ["ana.pop@firma.ro", "AF"],
    ["  ", "?"],
    ["", "?"],
  ])("%j → %s", (name, text) => expect(initials(name)).toBe(text));
});

it("the add list leaves out members by user id", () => {
  const users = [
    { user_id: 1, full_name: "Ana", email: "a@x.ro" },
    { user_id: 2, full_name: "Ana", email: "b@x.ro" },
  ];
  expect(nonMembers(users, [{ id: 1, name: "Ana" }]).map((u) => u.user_id)).toEqual([2]);
});

describe("rate and price fields", () => {
  it.each([
    ["0.00", ""],
    ["0", ""],
    ["120.00", "120.00"],
  ])("a saved rate %s starts as %j", (saved, text) => expect(rateFieldText(saved)).toBe(text));
  it.each<[string, string, number | null]>([
    ["150.00", "150.00", null],
    ["150", "150.00", null],
    ["", "150.00", 0],
    ["", "0.00", null],
    ["abc", "10.00", 0],
    ["200", "150.00", 200],
  ])("field %j against %s → %s", (field, saved, sent) => expect(changedTaskPrice(field, saved)).toBe(sent));
});
