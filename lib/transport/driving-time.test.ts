import { describe, expect, it } from "vitest";
import { boardRemainingText, boardRemainingTone, drivenText, drivingBar, remainingText, remainingTone } from "./driving-time";

describe("remaining driving time", () => {
  it.each([
    [119, "1h 59m", "red", "1h59 rămase", "red"],
    [120, "2h", "grey", "2h00 rămase", "amber"],
    [239, "3h 59m", "grey", "3h59 rămase", "amber"],
    [240, "4h", "grey", "4h00 rămase", "green"],
    [245, "4h 5m", "grey", "4h05 rămase", "green"],
  ])("%i minutes: board %s (%s), dialog %s (%s)", (minutes, board, boardTone, dialog, dialogTone) => {
    expect(boardRemainingText(minutes)).toBe(board);
    expect(boardRemainingTone(minutes)).toBe(boardTone);
    expect(remainingText(minutes)).toBe(dialog);
    expect(remainingTone(minutes)).toBe(dialogTone);
  });
});

describe("today's driving bar", () => {
  it.each([
    [400, 74, "green"],
    [432, 80, "amber"],
    [540, 100, "red"],
    [600, 100, "red"],
  ])("%i minutes fill %i%% in %s", (minutes, pct, tone) => expect(drivingBar(minutes)).toEqual({ pct, tone }));

  it("reads the driven time with two-digit minutes", () => {
    expect(drivenText(432, 1)).toBe("Conduse: 7h12 din 9h · 1 cursă/curse active");
  });
});
