import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { builtPages, resizedFaults, visitFaults } from "./support/page-checks";
import { DEMO_OPERATOR, DEMO_OWNER, signInThroughService } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const BLANK_TILE = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

let session: BrowserSession;
beforeAll(async () => {
  session = await openBrowser({ width: 1024, height: 700 });
});
afterAll(async () => {
  await session?.close();
});

const SMALLEST = { width: 1024, height: 700 };
const LAPTOPS = [
  { width: 1280, height: 800 },
  { width: 1366, height: 768 },
];
const USUAL = { width: 1400, height: 900 };

// The window's minimum size, so the same visit checks that no page scrolls sideways, and the size
// most users run it at. The common laptop screens between them are checked on the first visit,
// by resizing the loaded page: a load of every page at each size would double the run. The
// platform's back office shows its lists only to an operator, so its pages are visited once more as
// one. (The agriculture module's pages with a company's data: agriculture.e2e.ts.)
const built = builtPages();
describe.skipIf(!standinUrl).each([
  { who: "signed in", ...SMALLEST, resized: LAPTOPS, account: DEMO_OWNER, pages: built },
  { who: "signed in", ...USUAL, resized: [], account: DEMO_OWNER, pages: built },
  { who: "as a platform operator", ...SMALLEST, resized: [...LAPTOPS, USUAL], account: DEMO_OPERATOR, pages: built.filter((p) => p.startsWith("/admin/")) },
])("every built page, $who, at $width × $height", ({ resized, account, pages, width, height }) => {
  const size = { width, height };

  beforeAll(async () => {
    await session.page.setViewportSize(size);
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // The live map's tile server cannot be reached here: a blank tile stands in for it.
    await session.page.route("https://tile.openstreetmap.org/**", (route) => route.fulfill({ status: 200, contentType: "image/png", headers: { "Access-Control-Allow-Origin": "*" }, body: BLANK_TILE }));
    await signInThroughService(session.page, baseUrl, standinUrl!, account);
  });

  it("finds the built pages", () => {
    expect(pages).toEqual(expect.arrayContaining(pages === built ? ["/facturi", "/setari/facturare", "/setari/cont", "/e-factura"] : ["/admin/tenants", "/admin/stats"]));
  });

  it.each(pages)("%s loads with no failed call, no console error, no sideways scroll and nothing hidden", async (path) => {
    await session.page.setViewportSize(size);
    const { faults, sideways, layout } = await visitFaults(session.page, `${baseUrl}${path}`);
    expect(faults).toEqual([]);
    expect(sideways).toBeLessThanOrEqual(0);
    expect(layout).toEqual([]);
    for (const other of resized) {
      const found = await resizedFaults(session.page, other);
      expect({ ...other, sideways: Math.max(0, found.sideways), layout: found.layout }).toEqual({ ...other, sideways: 0, layout: [] });
    }
  });
});
