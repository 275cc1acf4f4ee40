import { describe, expect, it } from "vitest";
import {
  codeInput,
  docviaSessionKey,
  lastTwelveMonths,
  neverExpiresDefault,
  passwordToSend,
  previousMonthPeriod,
  sagaButtonText,
  sagaSources,
  unusableToken,
} from "./rules";

describe("the document browser's period", () => {
  it.each([
    ["in January: December of last year", new Date(2026, 0, 10), { from: "2025-12-01", to: "2025-12-31" }, "ianuarie 2026", "februarie 2025"],
    ["in a leap March: the whole February", new Date(2028, 2, 31, 23, 30), { from: "2028-02-01", to: "2028-02-29" }, "martie 2028", "aprilie 2027"],
    ["in a leap February", new Date(2028, 1, 29), { from: "2028-01-01", to: "2028-01-31" }, "februarie 2028", "martie 2027"],
  ])("%s", (_n, now, period, first, last) => {
    expect(previousMonthPeriod(now)).toEqual(period);
    const months = lastTwelveMonths(now);
    expect(months).toHaveLength(12);
    expect(months[0].label).toBe(first);
    expect(months[11].label).toBe(last);
  });

  it("a month of the picker covers its first to its last day", () => {
    expect(lastTwelveMonths(new Date(2028, 2, 5))[1]).toEqual({ label: "februarie 2028", from: "2028-02-01", to: "2028-02-29" });
  });
});

describe("link and access rules", () => {
  it.each([
    [["facturi_emise", "facturi_primite", "casa"], ["emise", "primite"], " Export SAGA"],
    [["facturi_primite", "facturi_emise"], ["emise", "primite"], " Export SAGA"],
    [["facturi_primite", "casa"], ["primite"], " Export SAGA (primite)"],
    [["facturi_emise"], ["emise"], " Export SAGA (emise)"],
    [["casa", "banca"], [], " Export SAGA"],
  ])("SAGA sources of %j", (included, sources, text) => {
    expect(sagaSources(included)).toEqual(sources);
    expect(sagaButtonText(sources)).toBe(text);
  });

  it.each([
    ["untouched", false, "", null],
    ["typed", true, "s3cret", "s3cret"],
    ["typed and cleared", true, "", ""],
  ])("the password when %s", (_n, touched, typed, sent) => {
    expect(passwordToSend(touched, typed)).toBe(sent);
  });

  it("ticks 'Linkul nu expiră' only for an existing link without expiry", () => {
    expect([neverExpiresDefault(null), neverExpiresDefault({ expires_at: null }), neverExpiresDefault({ expires_at: "2027-01-01T00:00:00Z" })]).toEqual([false, true, false]);
  });

  it("keys the session by the token's first 12 characters", () => {
    expect(docviaSessionKey("abcdefghijklMNOP")).toBe("docvia_s_abcdefghijkl");
    expect(docviaSessionKey("abcdefghijklXYZ")).toBe(docviaSessionKey("abcdefghijklMNOP"));
  });

  it.each([
    ["12a3", "123"],
    ["1234567", "123456"],
    [" 12 34 ", "1234"],
  ])("the code %j is kept as %j", (typed, kept) => {
    expect(codeInput(typed)).toBe(kept);
  });

  it.each([["", true], [".", true], ["..", true], ["abc", false]])("the token %j is unusable: %s", (token, unusable) => {
    expect(unusableToken(token)).toBe(unusable);
  });

});
