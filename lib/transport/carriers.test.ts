import { describe, expect, it } from "vitest";
import { carrierOptionText, distanceValue, rankText, rateTitle, ratingText } from "./carriers";
import { canSaveAccount, documentBadge } from "./staff";

describe("carrier texts", () => {
  it("lists a rate without a name by its type twice", () => {
    expect(rateTitle({ name: "", rate_type: "per_km" })).toBe("Per km · Per km");
    expect(rateTitle({ name: "Standard", rate_type: "per_trip" })).toBe("Standard · Per cursă");
  });

  it.each([
    [0, "—", "Express"],
    [null, "—", "Express"],
    [4.5, "★ 4.5", "Express (★4.5)"],
  ])("rating %j shows %s", (rating, text, option) => {
    expect(ratingText(rating)).toBe(text);
    expect(carrierOptionText({ name: "Express", rating })).toBe(option);
  });

  it("ranks the first three with medals, then by number", () => {
    expect([0, 1, 2, 3].map(rankText)).toEqual(["🥇", "🥈", "🥉", "4"]);
  });

  it.each([
    ["500", 500],
    ["", 0],
    ["12.5", 12.5],
  ])("distance %j sends %d", (typed, value) => expect(distanceValue(typed)).toBe(value));
});

describe("staff rules", () => {
  it.each([
    ["a@b.ro", "1234567", false],
    ["a@b.ro", "12345678", true],
    ["", "12345678", false],
  ])("account %j / %j can be saved: %s", (email, password, ok) => expect(canSaveAccount(email, password)).toBe(ok));

  it.each([
    [-3, "red", "expirat 3z"],
    [0, "amber", "0z"],
    [30, "amber", "30z"],
    [31, "emerald", "31z"],
  ])("a document with %i days left", (days, tone, text) => expect(documentBadge(days)).toEqual({ tone, text }));
});
