import { describe, expect, it } from "vitest";
import { dateFieldCalendar, dayOfIsoDate, isoDateOfDay, outOfRange } from "./date-calendar";

describe("which calendar a date field opens", () => {
  it.each([
    ["the program's window (WebKitGTK 2.46 and later, whose own picker is a toolkit popup)", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15", "client"],
    ["the program's window on an older WebKitGTK that drew no picker", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/15.0 Safari/605.1.15", "client"],
    ["WebKitGTK on an ARM board", "Mozilla/5.0 (X11; Linux aarch64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15", "client"],
    ["Epiphany on Linux", "Mozilla/5.0 (X11; Ubuntu; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15 Epiphany/605.1.15", "client"],
    ["Chromium on Linux", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36", "engine"],
    ["headless Chromium", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/156.0.0.0 Safari/537.36", "engine"],
    ["Edge WebView2 on Windows (the program's window there)", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36 Edg/131.0.0.0", "engine"],
    ["Safari on macOS", "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15", "engine"],
    ["Safari on an iPhone", "Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Mobile/15E148 Safari/604.1", "engine"],
    ["Chrome on Android", "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Mobile Safari/537.36", "engine"],
    ["Firefox on Linux", "Mozilla/5.0 (X11; Linux x86_64; rv:133.0) Gecko/20100101 Firefox/133.0", "engine"],
    ["an empty user agent", "", "engine"],
  ])("%s", (_engine, userAgent, calendar) => {
    expect(dateFieldCalendar(userAgent)).toBe(calendar);
  });
});

describe("a field's value and the calendar's day", () => {
  it.each([
    ["2026-12-19", "2026-12-19"],
    ["2024-02-29", "2024-02-29"],
    ["2026-02-29", undefined],
    ["2026-13-01", undefined],
    ["19.12.2026", undefined],
    ["", undefined],
  ])("%s", (value, back) => {
    const day = dayOfIsoDate(value);
    expect(day ? isoDateOfDay(day) : undefined).toBe(back);
  });

  it("leaves out the days before min and after max, and ignores a bound that is no date", () => {
    expect(outOfRange("2026-01-10", "2026-01-20")).toEqual([{ before: new Date(2026, 0, 10) }, { after: new Date(2026, 0, 20) }]);
    expect(outOfRange("", "nu")).toEqual([]);
  });
});
