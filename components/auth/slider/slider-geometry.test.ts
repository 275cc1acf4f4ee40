import { describe, expect, it } from "vitest";
import { challengeX, dragProgress, handleOffset, pieceOffset, showsDragHint } from "./slider-geometry";

describe("slider challenge geometry", () => {
  it.each([
    // pointer, track left, rendered width, progress
    [122, 100, 300, 0],
    [100, 100, 300, 0],
    [100 + 22 + 128, 100, 300, 0.5],
    [100 + 22 + 256, 100, 300, 1],
    [900, 100, 300, 1],
    [150, 100, 44, 1],
    [100, 100, 0, 0],
  ])("pointer at %d over a track at %d, %d wide, is at progress %d", (pointer, left, width, progress) => {
    expect(dragProgress(pointer, left, width)).toBeCloseTo(progress);
  });

  it("moves the handle, the piece and the reported x in proportion", () => {
    expect(handleOffset(0.5, 300)).toBe(128);
    expect(pieceOffset(0.5, 300, 48)).toBe(126);
    expect(challengeX(0.5, 300, 48)).toBe(126);
    expect(challengeX(1, 600, 48)).toBe(552);
  });

  it("shows the hint only near the start", () => {
    expect(showsDragHint(0)).toBe(true);
    expect(showsDragHint(0.05)).toBe(true);
    expect(showsDragHint(0.051)).toBe(false);
  });
});
