// The command palette opened by a Ctrl+K or a press of the search button made as soon as a page's
// markup is drawn: before its scripts have hydrated it and before the palette's code has arrived.
// In Chromium, with the page's code held back until after the press. Every such press opens the
// palette, once.
import type { Page, Route } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { signInThroughService } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl)("the command palette on a press made before the page's code has arrived, in Chromium", () => {
  let session: BrowserSession;
  beforeAll(async () => {
    session = await openBrowser({ width: 1400, height: 900 });
    await signInThroughService(session.page, baseUrl, standinUrl!);
  });
  afterAll(async () => {
    await session?.close();
  });

  /** Loads `path` with every script of the page held until `release` is called; answers once its markup is drawn. */
  async function drawnWithCodeHeld(page: Page, path: string): Promise<() => Promise<void>> {
    const held: Route[] = [];
    let holding = true;
    await page.route("**/_next/static/**/*.js", (route) => (holding ? void held.push(route) : route.fallback()));
    await page.goto(`${baseUrl}${path}`, { waitUntil: "commit" });
    await page.locator("[data-open-search]").waitFor();
    expect(await page.locator('[data-interactive="true"]').count()).toBe(0);
    return async () => {
      holding = false;
      for (const route of held.splice(0)) await route.fallback();
      await page.unrouteAll();
    };
  }

  it.each([
    ["Ctrl+K", (page: Page) => page.keyboard.press("Control+k")],
    ["a press of the search button", (page: Page) => page.locator("[data-open-search]").click()],
  ])("opens on %s", async (_what, press) => {
    const { page } = session;
    const release = await drawnWithCodeHeld(page, "/facturi");
    await press(page);
    await release();
    const palette = page.getByRole("dialog").getByRole("combobox", { name: "Caută" });
    await palette.waitFor();
    // Taken once: a second taking of the same press would have closed it again.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    expect(await palette.isVisible()).toBe(true);
    await page.keyboard.press("Escape");
    await palette.waitFor({ state: "hidden" });
  });
});
