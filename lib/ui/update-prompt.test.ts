import { beforeEach, describe, expect, it, vi } from "vitest";
import { UPDATE_DISMISSED_KEY, UPDATE_NOTIFIED_KEY, decideUpdatePrompt, dismissUpdate } from "./update-prompt";

describe("update prompt bookkeeping", () => {
  beforeEach(() => {
    localStorage.clear();
    vi.restoreAllMocks();
  });

  it("notifies once per version and shows the card until dismissed", () => {
    expect(decideUpdatePrompt("1.4.0")).toEqual({ notify: true, showCard: true });
    expect(localStorage.getItem(UPDATE_NOTIFIED_KEY)).toBe("1.4.0");
    expect(decideUpdatePrompt("1.4.0")).toEqual({ notify: false, showCard: true });
    dismissUpdate("1.4.0");
    expect(localStorage.getItem(UPDATE_DISMISSED_KEY)).toBe("1.4.0");
    expect(decideUpdatePrompt("1.4.0")).toEqual({ notify: false, showCard: false });
  });

  it("a newer version notifies and shows its card again", () => {
    decideUpdatePrompt("1.4.0");
    dismissUpdate("1.4.0");
    expect(decideUpdatePrompt("1.5.0")).toEqual({ notify: true, showCard: true });
  });

  it("storage that cannot be read counts as nothing stored", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(decideUpdatePrompt("1.4.0")).toEqual({ notify: true, showCard: true });
    expect(() => dismissUpdate("1.4.0")).not.toThrow();
  });
});
