import { describe, expect, it } from "vitest";
import { barPercent, barTone, DAILY_MARGIN, durationText, tachoBadge, WEEKLY_MARGIN } from "./hours";

describe("driving durations", () => {
  it.each([
    [0, "0h"],
    [59, "0h 59m"],
    [75, "1h 15m"],
    [120, "2h"],
    [3361, "56h 1m"],
  ])("%i minutes read %s", (minutes, text) => expect(durationText(minutes)).toBe(text));
});

describe("progress bars", () => {
  it.each([
    ["daily limit − 61", 540 - 61, 540, DAILY_MARGIN, "green", 89],
    ["daily limit − 60", 480, 540, DAILY_MARGIN, "amber", 89],
    ["daily at the limit", 540, 540, DAILY_MARGIN, "amber", 100],
    ["daily one minute over", 541, 540, DAILY_MARGIN, "red", 100],
    ["weekly limit − 241", 3360 - 241, 3360, WEEKLY_MARGIN, "green", 93],
    ["weekly limit − 240", 3120, 3360, WEEKLY_MARGIN, "amber", 93],
    ["weekly one minute over", 3361, 3360, WEEKLY_MARGIN, "red", 100],
  ])("%s", (_name, minutes, limit, margin, tone, pct) => {
    expect(barTone(minutes, limit, margin)).toBe(tone);
    expect(barPercent(minutes, limit)).toBe(pct);
  });

  it("uses the row's own limit for the share", () => expect(barPercent(300, 600)).toBe(50));
});

describe("tachograph badges", () => {
  it.each([
    [{ status: "overdue" as const, days_remaining: -5 }, "red", "Depășit (5z)"],
    [{ status: "never" as const, days_remaining: null }, "grey", "Niciodată"],
    [{ status: "due_soon" as const, days_remaining: 4 }, "amber", "4z"],
    [{ status: "ok" as const, days_remaining: 60 }, "emerald", "60z"],
  ])("%o", (row, tone, text) => expect(tachoBadge(row)).toEqual({ tone, text }));
});
