import { describe, expect, it } from "vitest";
import { companyDueDays, dueDateForClient, localIsoDate, localIsoDateAfter } from "./due-dates";

// 18 December 2026, late in the evening local time: the calendar date must not slip to UTC's.
const now = new Date(2026, 11, 18, 23, 30);

describe("due dates", () => {
  it("today and N days ahead are local calendar dates", () => {
    expect(localIsoDate(now)).toBe("2026-12-18");
    expect(localIsoDateAfter(14, now)).toBe("2027-01-01");
    expect(localIsoDateAfter(0, now)).toBe("2026-12-18");
    expect(localIsoDateAfter(30, new Date(2026, 1, 1))).toBe("2026-03-03");
  });

  it.each([
    ["the customer's own term", { payment_term_days: 10 }, { default_due_days: 45 }, "2026-12-28"],
    ["a term of 0 days is today", { payment_term_days: 0 }, { default_due_days: 45 }, "2026-12-18"],
    ["no term of its own: the company's due days", { payment_term_days: null }, { default_due_days: 45 }, "2027-02-01"],
    ["company due days of 0 are kept", {}, { default_due_days: 0 }, "2026-12-18"],
    ["no due days in the settings: 30", { payment_term_days: null }, {}, "2027-01-17"],
    ["no settings loaded: 30", null, null, "2027-01-17"],
  ])("%s", (_n, client, settings, expected) => {
    expect(dueDateForClient(client, settings, now)).toBe(expected);
  });

  it("the company's due days fall back to 30 when absent or unreadable", () => {
    expect(companyDueDays({ default_due_days: 15 })).toBe(15);
    expect(companyDueDays({ default_due_days: null })).toBe(30);
    expect(companyDueDays({ default_due_days: -2 })).toBe(30);
    expect(companyDueDays(undefined)).toBe(30);
  });
});
