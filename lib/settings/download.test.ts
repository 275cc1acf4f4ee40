import { describe, expect, it } from "vitest";
import { fetchManifestVersion, highlightedBadge, primaryDesktopButton, settingsForwardTarget, systemFromUserAgent } from "./download";

describe("the settings index's forwarding", () => {
  it.each([
    ["?personalizare=1", "/setari/facturare?personalizare=1"],
    ["?stripe=return", "/setari/integrari?stripe=return"],
    ["?ok=anaf", "/setari/integrari?ok=anaf"],
    ["?err=anaf&detail=Token%20expirat", "/setari/integrari?err=anaf&detail=Token+expirat"],
    ["?code=x&state=y", "/setari/integrari?code=x&state=y"],
    ["?code=x", null],
    ["?ok=altceva", null],
    ["", null],
  ])("%j goes to %j", (search, target) => expect(settingsForwardTarget(search)).toBe(target));
});

describe("the download page", () => {
  it.each([
    ["Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120 Mobile", "android", null, "google-play"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_1) AppleWebKit/605.1.15 Safari/605.1.15", "mac", "mac", "app-store"],
    // An iPhone says "like Mac OS X": it counts as macOS, as the rule reads the text.
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15", "mac", "mac", "app-store"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120", "windows", "windows", null],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/120", "other", "mac", null],
  ] as const)("%s is %s, with the %s button first", (ua, system, primary, badge) => {
    expect(systemFromUserAgent(ua)).toBe(system);
    expect(primaryDesktopButton(system)).toBe(primary);
    expect(highlightedBadge(system)).toBe(badge);
  });

  const answering = (make: () => Promise<Response>) => (() => make()) as unknown as typeof fetch;
  it.each([
    ["a version", () => Promise.resolve(Response.json({ version: "1.4.2" })), "1.4.2"],
    ["a server error", () => Promise.resolve(new Response("x", { status: 500 })), "1.3.0"],
    ["an empty version", () => Promise.resolve(Response.json({ version: "" })), "1.3.0"],
    ["a number", () => Promise.resolve(Response.json({ version: 14 })), "1.3.0"],
    ["a network error", () => Promise.reject(new TypeError("Failed to fetch")), "1.3.0"],
  ])("the manifest with %s shows %s", async (_case, make, version) => {
    expect(await fetchManifestVersion("https://lom.test/desktop/latest.json", answering(make))).toBe(version);
  });

  it("asks the manifest without caching", async () => {
    let init: RequestInit | undefined;
    await fetchManifestVersion("https://lom.test/m.json", ((_url: string, i?: RequestInit) => {
      init = i;
      return Promise.resolve(Response.json({ version: "2.0.0" }));
    }) as unknown as typeof fetch);
    expect(init?.cache).toBe("no-store");
  });
});
