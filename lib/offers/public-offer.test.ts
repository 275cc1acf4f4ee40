import { describe, expect, it } from "vitest";
import { canvasPixelSize, isOfferClosed, publicOfferStatusLabel, safeLogo, signingRedirect } from "./public-offer";

describe("the public offer's rules", () => {
  it.each([
    ["sent", false],
    ["draft", false],
    ["accepted", true],
    ["rejected", true],
    ["converted_invoice", true],
    ["converted_contract", true],
    ["expired", true],
    ["cancelled", true],
  ])("%s closed: %s", (status, closed) => {
    expect(isOfferClosed(status)).toBe(closed);
  });

  it("shows an unknown status as it comes", () => {
    expect([publicOfferStatusLabel("converted_invoice"), publicOfferStatusLabel("sold")]).toEqual(["Convertită → factură", "sold"]);
  });

  it.each([
    [300, 150, 2, { width: 600, height: 300, ratio: 2 }],
    [300, 150, 0.5, { width: 300, height: 150, ratio: 1 }],
    [300, 150, undefined, { width: 300, height: 150, ratio: 1 }],
  ])("a %d×%d area at pixel ratio %s", (w, h, dpr, expected) => {
    expect(canvasPixelSize(w, h, dpr)).toEqual(expected);
  });

  it.each([
    ["https://sign.example.ro/start?x=1", "https://sign.example.ro/start?x=1"],
    ["http://127.0.0.1:8000/api/x", "http://127.0.0.1:8000/api/x"],
    ["javascript:alert(1)", null],
    ["/o/abc", null],
    ["//evil.example/x", null],
    ["data:text/html,x", null],
    [undefined, null],
  ])("follows the signing redirect %j → %j", (url, expected) => {
    expect(signingRedirect(url)).toBe(expected);
  });

  it("takes the logo only as an inline image", () => {
    expect(safeLogo("data:image/png;base64,AAAA")).toBe("data:image/png;base64,AAAA");
    expect(safeLogo("https://tracker.example/logo.png")).toBeNull();
  });
});
