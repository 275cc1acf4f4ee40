import { readdirSync, readFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { REPO_ROOT } from "./support/servers";
import { signInThroughService, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Every signed-in page that is built (not a placeholder), as its address; pages of one record are left out. */
function builtPages(): string[] {
  const root = join(REPO_ROOT, "app", "(app)");
  const found: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.name === "page.tsx" && !readFileSync(path, "utf8").includes("PlaceholderPage")) {
        const segments = relative(root, dir).split(sep).filter((s) => s && !/^\(.*\)$/.test(s));
        if (!segments.some((s) => s === "_" || /^\[.*\]$/.test(s))) found.push("/" + segments.join("/"));
      }
    }
  };
  walk(root);
  return found.sort();
}

// The document preview's frame runs no scripts; Chromium reports each one it blocks.
const BLANK_TILE = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

const EXPECTED_CONSOLE = [/Blocked script execution in 'about:srcdoc'/];

/** Failed requests and console errors of the page from now on. */
function watchFaults(page: Page): string[] {
  const faults: string[] = [];
  page.on("requestfailed", (request) => {
    // Cancelled by the page itself (a link prefetch given up on navigation), not refused.
    if (request.failure()?.errorText === "net::ERR_ABORTED") return;
    faults.push(`failed: ${request.method()} ${request.url()} (${request.failure()?.errorText})`);
  });
  page.on("response", (response) => {
    if (response.status() >= 400) faults.push(`${response.status()}: ${response.request().method()} ${response.url()}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error" && !EXPECTED_CONSOLE.some((re) => re.test(message.text()))) faults.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
  return faults;
}

let session: BrowserSession;
beforeAll(async () => {
  // The window's minimum size, so the same visit checks that no page scrolls sideways.
  session = await openBrowser({ width: 1024, height: 700 });
});
afterAll(async () => {
  await session?.close();
});

describe.skipIf(!standinUrl)("every built page, signed in, at 1024 × 700", () => {
  const pages = builtPages();

  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // The live map's tile server cannot be reached here: a blank tile stands in for it.
    await session.page.route("https://tile.openstreetmap.org/**", (route) => route.fulfill({ status: 200, contentType: "image/png", headers: { "Access-Control-Allow-Origin": "*" }, body: BLANK_TILE }));
    await signInThroughService(session.page, baseUrl, standinUrl!);
  });

  it("finds the built pages", () => {
    expect(pages).toEqual(expect.arrayContaining(["/facturi", "/setari/facturare", "/setari/cont", "/e-factura"]));
  });

  it.each(pages)("%s loads with no failed call, no console error and no sideways scroll", async (path) => {
    const { page } = session;
    const faults = watchFaults(page);
    await page.goto(`${baseUrl}${path}`);
    await waitForSignedInPage(page);
    await page.waitForLoadState("networkidle");
    const width = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth, inner: window.innerWidth }));
    page.removeAllListeners("requestfailed");
    page.removeAllListeners("response");
    page.removeAllListeners("console");
    page.removeAllListeners("pageerror");
    expect(faults).toEqual([]);
    expect(width.scroll).toBeLessThanOrEqual(width.inner);
  });
});
