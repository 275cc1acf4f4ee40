import { describe, expect, it } from "vitest";
import { barColor, formatBytes, formatUptime, loadPercent, sessionAge, sharePercent, temperaturePercent } from "./stats";

const GIB = 1024 ** 3;
const MIB = 1024 ** 2;

describe("server tiles", () => {
  it.each([
    [12.5 * GIB, "13 GB"],
    [2.5 * GIB, "2.5 GB"],
    [512 * MIB, "512 MB"],
    [GIB, "1 GB"],
    [0, "0"],
    [null, "0"],
  ])("%s bytes show as %s", (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });

  it.each([
    [3.0, 2, 100],
    [1.0, 4, 25],
    [0.5, 0, null],
    [0.5, null, null],
    [null, 4, null],
  ])("load %s on %s cores is %s %%", (load, cores, percent) => {
    expect(loadPercent(load, cores)).toBe(percent);
  });

  it("has no load percent, and so a grey bar, without a core count", () => {
    expect(barColor(loadPercent(1.2, null))).toBe("grey");
  });

  it.each([
    [45, 50],
    [100, 100],
    [null, null],
  ])("%s °C is %s %%", (c, percent) => {
    expect(temperaturePercent(c)).toBe(percent);
  });

  it.each([
    [95, "red"],
    [90, "red"],
    [75, "amber"],
    [74, "green"],
    [null, "grey"],
  ] as const)("%s %% gives a %s bar", (percent, colour) => {
    expect(barColor(percent)).toBe(colour);
  });

  it.each([
    [90_061, "1z 1h"],
    [3_720, "1h 2m"],
    [300, "5m"],
    [null, "0m"],
  ])("uptime %s s shows %s", (seconds, text) => {
    expect(formatUptime(seconds)).toBe(text);
  });
});

describe("live sessions and shares", () => {
  it.each([
    [2, "acum"],
    [12, "12s"],
    [75, "1m"],
    [600, "10m"],
  ])("a beat %d s ago shows %s", (s, text) => {
    expect(sessionAge(s)).toBe(text);
  });

  it("rounds shares and gives 0 without a total", () => {
    expect(sharePercent(1, 3)).toBe(33);
    expect(sharePercent(2, 3)).toBe(67);
    expect(sharePercent(4, 0)).toBe(0);
  });
});
