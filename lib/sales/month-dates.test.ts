import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { localIsoDate, localMonthEnd, localMonthStart, localYearStart } from "./due-dates";

// Bucharest is UTC+3 in summer time: the local calendar day runs ahead of the UTC one late in the evening.
const savedTz = process.env.TZ;
beforeAll(() => {
  process.env.TZ = "Europe/Bucharest";
});
afterAll(() => {
  if (savedTz === undefined) delete process.env.TZ;
  else process.env.TZ = savedTz;
});

describe("default dates of the forms are local calendar dates", () => {
  it.each([
    ["31 March 21:30 UTC is already 1 April in Bucharest", "2026-03-31T21:30:00Z", "2026-04-01", "2026-04-01", "2026-04-30", "2026-01-01"],
    ["a leap February", "2028-02-10T12:00:00Z", "2028-02-10", "2028-02-01", "2028-02-29", "2028-01-01"],
    ["a common February", "2027-02-10T12:00:00Z", "2027-02-10", "2027-02-01", "2027-02-28", "2027-01-01"],
    ["New Year's Eve 22:30 UTC is 1 January locally", "2026-12-31T22:30:00Z", "2027-01-01", "2027-01-01", "2027-01-31", "2027-01-01"],
  ])("%s", (_name, instant, today, monthStart, monthEnd, yearStart) => {
    const now = new Date(instant);
    expect(localIsoDate(now)).toBe(today);
    expect(localMonthStart(now)).toBe(monthStart);
    expect(localMonthEnd(now)).toBe(monthEnd);
    expect(localYearStart(now)).toBe(yearStart);
  });
});
