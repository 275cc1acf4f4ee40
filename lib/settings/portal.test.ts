import { describe, expect, it } from "vitest";
import { canSavePortal, portalLink, previewInitial, sanitizeSlug, slugNeedsCheck, type SlugCheck } from "./portal";

describe("the portal slug", () => {
  it.each([
    ["Firma Mea!", "firmamea"],
    ["firma-mea-2", "firma-mea-2"],
    ["Ștefan & Co", "tefanco"],
    ["  spații  ", "spaii"],
  ])("keeps %j as %j", (typed, kept) => expect(sanitizeSlug(typed)).toBe(kept));

  it("has no link while no slug is stored", () => {
    expect(portalLink("https://erp.test", "")).toBeNull();
    expect(portalLink("https://erp.test", "firma")).toBe("https://erp.test/p/firma");
  });

  const done = (slug: string, available: boolean): SlugCheck => ({ state: "done", slug, available, reason: available ? "" : "Ocupat" });
  it.each<[string, string, string, SlugCheck, boolean]>([
    ["typing back the stored slug", "firma", "firma", { state: "checking", slug: "firm" }, true],
    ["emptying it", "", "firma", { state: "idle" }, true],
    ["a changed slug before its check", "nou", "firma", { state: "idle" }, false],
    ["while checking", "nou", "firma", { state: "checking", slug: "nou" }, false],
    ["found available", "nou", "firma", done("nou", true), true],
    ["found unavailable", "nou", "firma", done("nou", false), false],
    ["a failed check", "nou", "firma", { state: "failed", slug: "nou" }, false],
    ["an answer for an older slug", "nou2", "firma", done("nou", true), false],
  ])("save button with %s", (_case, typed, stored, check, can) => expect(canSavePortal(typed, stored, check, false)).toBe(can));

  it("never saves twice at once, checks only a changed non-empty slug and takes the preview's initial", () => {
    expect(canSavePortal("firma", "firma", { state: "idle" }, true)).toBe(false);
    expect([slugNeedsCheck("firma", "firma"), slugNeedsCheck("", "firma"), slugNeedsCheck("alta", "firma")]).toEqual([false, false, true]);
    expect([previewInitial(" ana srl"), previewInitial("")]).toEqual(["A", ""]);
  });
});
