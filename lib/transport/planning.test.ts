import { describe, expect, it } from "vitest";
import { legText, liveMarginText, providerLabel, routeDurationText } from "./planning";

describe("live quote margin", () => {
  it.each([
    ["1000", "0", "0.0"],
    ["1000", "", "0.0"],
    ["1200", "1000", "-20.0"],
    ["850", "1000", "15.0"],
    ["2", "3", "33.3"],
    ["0", "1000", "100.0"],
  ])("estimated %s offered %s → %s", (estimated, offered, text) => expect(liveMarginText(estimated, offered)).toBe(text));
});

describe("route texts", () => {
  it.each([
    [45, "45min"],
    [59.5, "1h 0min"],
    [90, "1h 30min"],
    [119.6, "2h 0min"],
  ])("%s minutes → %s", (minutes, text) => expect(routeDurationText(minutes)).toBe(text));

  it.each([
    ["osrm", "OSRM"],
    ["offline", "Estimare offline"],
    ["", "Estimare offline"],
  ])("provider %s", (provider, label) => expect(providerLabel(provider)).toBe(label));

  it("shows a leg's reference when its label is empty", () => {
    expect(legText({ from_label: "", from_ref: "STOP-1", to_label: "Cluj", to_ref: "STOP-2" })).toBe("STOP-1 → Cluj");
  });
});
