import { describe, expect, it } from "vitest";
import { exact, roundMoney, round2, times } from "./exact";

describe("decimal money arithmetic", () => {
  it.each([
    [1.005, 1.01],
    [1.015, 1.02],
    [2.675, 2.68],
    [-1.005, -1],
    [-1.006, -1.01],
    [1e-7, 0],
    [123456789.125, 123456789.13],
  ])("%d rounds half up to %d", (value, rounded) => {
    expect(roundMoney(value)).toBe(rounded);
  });

  it("multiplies decimals as written", () => {
    expect(round2(times(exact(11.5), exact(0.09)))).toBe(1.04);
    expect(round2(times(exact(1.5), exact(33.33)))).toBe(50);
    expect(round2(exact("abc"))).toBe(0);
  });
});
