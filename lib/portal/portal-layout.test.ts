import { describe, expect, it } from "vitest";
import { isPortalNavActive, portalLayoutMode } from "./portal-layout";

describe("the portal layout", () => {
  it.each([
    ["/portal/facturi", false, "to-login"],
    ["/portal", false, "to-login"],
    ["/portal/facturi/", true, "signed-in"],
    ["/portal/login", false, "bare"],
    ["/portal/login/", true, "bare"],
    ["/portal/setup-password", false, "bare"],
    ["/portal/loginx", false, "to-login"],
  ] as const)("%s with a token: %s → %s", (path, token, mode) => {
    expect(portalLayoutMode(path, token)).toBe(mode);
  });

  it.each([
    ["/portal", "/portal", true],
    ["/portal", "/portal/", true],
    ["/portal", "/portal/facturi", false],
    ["/portal/facturi", "/portal/facturi/", true],
    ["/portal/facturi", "/portal/facturi/12", true],
    ["/portal/oferte", "/portal/facturi", false],
  ])("%s is active on %s: %s", (href, path, active) => {
    expect(isPortalNavActive(href, path)).toBe(active);
  });
});
