import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { signInThroughService, waitForSignedInPage } from "./support/session";

// The window's minimum size: every screen is usable without the page scrolling sideways
// (a wide table scrolls inside its own frame). Every built page is visited at this size by
// every-page.e2e.ts; here the sign-in page, the open invoice form and the side menu.
const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const MIN = { width: 1024, height: 700 };

/** The page's sideways overflow, with the widest elements that reach past the window when there is one. */
async function sidewaysOverflow(page: Page): Promise<{ scrollWidth: number; innerWidth: number; culprits: string[] }> {
  return page.evaluate(() => {
    const innerWidth = window.innerWidth;
    const culprits = [...document.querySelectorAll<HTMLElement>("body *")]
      .filter((el) => el.getBoundingClientRect().right > innerWidth + 1)
      .map((el) => `${el.tagName.toLowerCase()}.${String(el.className).slice(0, 60)} → ${Math.round(el.getBoundingClientRect().right)}`)
      .slice(0, 8);
    return { scrollWidth: document.documentElement.scrollWidth, innerWidth, culprits };
  });
}

async function expectNoSidewaysScroll(page: Page): Promise<void> {
  const overflow = await sidewaysOverflow(page);
  expect(overflow.scrollWidth, overflow.culprits.join("\n")).toBeLessThanOrEqual(overflow.innerWidth);
}

/** Wholly inside the window, horizontally. */
async function expectInsideWindow(page: Page, selector: string): Promise<void> {
  const box = await page.locator(selector).boundingBox();
  expect(box, selector).not.toBeNull();
  expect(box!.x, selector).toBeGreaterThanOrEqual(0);
  expect(box!.x + box!.width, selector).toBeLessThanOrEqual(MIN.width);
}

let session: BrowserSession;
beforeAll(async () => {
  session = await openBrowser(MIN);
});
afterAll(async () => {
  await session?.close();
});

describe("at the window's minimum size", () => {
  it("the sign-in page does not scroll sideways", async () => {
    const page = await session.context.newPage();
    await page.goto(`${baseUrl}/login`);
    await page.getByRole("button", { name: "Autentificare" }).first().waitFor();
    await expectNoSidewaysScroll(page);
    await page.close();
  });

  describe.skipIf(!standinUrl)("signed in", () => {
    beforeAll(async () => {
      await fetch(`${standinUrl}/__reset`, { method: "POST" });
      await signInThroughService(session.page, baseUrl, standinUrl!);
    });

    it("the invoice form fits: its due date and currency are in view and the page does not scroll sideways", async () => {
      const { page } = session;
      await page.goto(`${baseUrl}/facturi`);
      await waitForSignedInPage(page);
      // The list's numbers stay on one line; the table scrolls in its own frame if it must.
      const number = page.getByTestId("invoice-row").first().getByText(/^FCT-\d+$/);
      const lines = await number.evaluate((el) => {
        const range = document.createRange();
        range.selectNodeContents(el);
        return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
      });
      expect(lines).toBe(1);
      await page.getByRole("button", { name: "Adaugă factură" }).click();
      await page.getByLabel("Valută").waitFor();
      await expectInsideWindow(page, "#doc-due-date");
      await expectInsideWindow(page, "#doc-currency");
      await expectNoSidewaysScroll(page);
    });
  });
});

describe.skipIf(!standinUrl)("at 1,400 px", () => {
  it("the side menu's labels are not cut", async () => {
    const wide = await openBrowser({ width: 1400, height: 900 });
    try {
      await signInThroughService(wide.page, baseUrl, standinUrl!);
      await wide.page.goto(`${baseUrl}/facturi`);
      await waitForSignedInPage(wide.page);
      const cut = await wide.page.getByRole("navigation", { name: "Meniu principal" }).evaluate((nav) =>
        [...nav.querySelectorAll<HTMLElement>("span.truncate, span.line-clamp-2")]
          .filter((s) => s.scrollWidth > s.clientWidth || s.scrollHeight > s.clientHeight)
          .map((s) => s.textContent),
      );
      expect(cut.join(" | ")).toBe("");
    } finally {
      await wide.close();
    }
  });
});
