import { describe, expect, it } from "vitest";
import { nextRecurrenceDate } from "./recurrence-date";

describe("the first run of a recurring template", () => {
  it.each([
    ["2026-01-31", "monthly", "2026-02-28", "end of January to the end of a short February"],
    ["2024-01-31", "monthly", "2024-02-29", "leap-year February keeps the 29th"],
    ["2026-03-31", "monthly", "2026-04-30", "31st into a 30-day month"],
    ["2026-12-15", "monthly", "2027-01-15", "December carries into the next year"],
    ["2026-11-30", "quarterly", "2027-02-28", "quarter across the year end into February"],
    ["2026-10-31", "quarterly", "2027-01-31", "quarter landing on a long month keeps the day"],
    ["2026-05-31", "quarterly", "2026-08-31", "quarter inside the year"],
    ["2026-12-31", "weekly", "2027-01-07", "a week across the year end"],
    ["2024-02-26", "weekly", "2024-03-04", "a week across a leap February"],
    ["2024-02-28", "daily", "2024-02-29", "the leap day exists"],
    ["2026-02-28", "daily", "2026-03-01", "no leap day in 2026"],
    ["2026-12-31", "daily", "2027-01-01", "a day across the year end"],
    ["2024-02-29", "annual", "2025-02-28", "a leap day a year later is the 28th"],
    ["2023-02-28", "annual", "2024-02-28", "a year later keeps the day"],
    ["2026-06-10", "fortnightly", "2027-06-10", "an unknown interval counts as a year"],
  ])("%s + %s = %s (%s)", (date, interval, expected) => {
    expect(nextRecurrenceDate(date, interval)).toBe(expected);
  });
});
