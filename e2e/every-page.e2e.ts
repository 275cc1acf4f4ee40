import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { builtPages, resizedFaults, visitFaults } from "./support/page-checks";
import { DEMO_OPERATOR, DEMO_OWNER, signInThroughService, waitForHydration, waitForSignedInPage } from "./support/session";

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
// by resizing the loaded page: a load of every page at each size would double the run. The pages
// of the agriculture module and of the platform's back office show their lists only to a company
// with the module and to an operator, so they are visited once more as those.
const built = builtPages();
describe.skipIf(!standinUrl).each([
  { who: "signed in", ...SMALLEST, resized: LAPTOPS, account: DEMO_OWNER, company: null, pages: built },
  { who: "signed in", ...USUAL, resized: [], account: DEMO_OWNER, company: null, pages: built },
  { who: "in a company with the agriculture module", ...SMALLEST, resized: [...LAPTOPS, USUAL], account: DEMO_OWNER, company: "Agro Demo SRL", pages: built.filter((p) => p.startsWith("/agricultura/")) },
  { who: "as a platform operator", ...SMALLEST, resized: [...LAPTOPS, USUAL], account: DEMO_OPERATOR, company: null, pages: built.filter((p) => p.startsWith("/admin/")) },
])("every built page, $who, at $width × $height", ({ resized, account, company, pages, width, height }) => {
  const size = { width, height };

  beforeAll(async () => {
    await session.page.setViewportSize(size);
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // The live map's tile server cannot be reached here: a blank tile stands in for it.
    await session.page.route("https://tile.openstreetmap.org/**", (route) => route.fulfill({ status: 200, contentType: "image/png", headers: { "Access-Control-Allow-Origin": "*" }, body: BLANK_TILE }));
    await signInThroughService(session.page, baseUrl, standinUrl!, account);
    if (company) {
      await session.page.goto(`${baseUrl}/dashboard`);
      await waitForSignedInPage(session.page);
      const menuButton = session.page.getByRole("button", { name: "Meniul utilizatorului" });
      await waitForHydration(menuButton);
      await menuButton.click();
      await session.page.getByRole("menu").getByRole("menuitem", { name: company }).click();
      await session.page.getByText("Firmă selectată.").waitFor();
    }
  });

  it("finds the built pages", () => {
    expect(pages.length).toBeGreaterThan(company || account !== DEMO_OWNER ? 5 : 100);
    if (pages === built) expect(pages).toEqual(expect.arrayContaining(["/facturi", "/setari/facturare", "/setari/cont", "/e-factura"]));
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
