import { describe, expect, it } from "vitest";
import { brandColor, brandingView } from "./branding";

describe("the branded portal page", () => {
  it("falls back to the defaults", () => {
    expect(brandingView({ enabled: true })).toEqual({
      color: "#4f46e5",
      name: "Portal clienți",
      welcome: "Acces clienți la facturi, contracte și documente",
      initial: "P",
      background: "linear-gradient(135deg, #4f46e514, #f8fafc)",
    });
  });

  it("uses the company's name, welcome and colour", () => {
    const view = brandingView({ enabled: true, display_name: "ștefan & co", welcome_message: "Salut", brand_color: "#0F766E" });
    expect([view.name, view.initial, view.welcome, view.background]).toEqual(["ștefan & co", "Ș", "Salut", "linear-gradient(135deg, #0f766e14, #f8fafc)"]);
  });

  it.each([
    ["#abc", "#aabbcc"],
    ["red; background:url(https://evil.example)", "#4f46e5"],
    ["rgb(0,0,0)", "#4f46e5"],
    ["#12345", "#4f46e5"],
    [null, "#4f46e5"],
  ])("takes %j as %s", (value, color) => {
    expect(brandColor(value)).toBe(color);
  });
});
