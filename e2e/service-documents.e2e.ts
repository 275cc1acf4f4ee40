// Documents and previews the service answers, in a browser: a "PDF" that is markup is saved and
// never runs, and a preview's outside image is never fetched.
import type { Page, Route } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Answers in the service's place, with the headers a cross-origin answer needs. */
function fulfillAsService(route: Route, baseOrigin: string, body: string, contentType: string) {
  return route.fulfill({
    status: 200,
    body,
    headers: {
      "Content-Type": contentType,
      "Access-Control-Allow-Origin": baseOrigin,
      "Access-Control-Allow-Credentials": "true",
    },
  });
}

async function openContract(page: Page): Promise<void> {
  await page.goto(`${baseUrl}/contracte/101`);
  await waitForSignedInPage(page);
  await waitForHydration(page.getByRole("button", { name: "Descarcă PDF" }));
}

describe.skipIf(!standinUrl)("documents the service answers, in a browser", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("opens a contract's PDF in a tab, but saves markup answered for it without running it", async () => {
    const { page } = session;
    const context = page.context();
    await openContract(page);

    // The service's real PDF: a new tab shows it, typed as a PDF.
    const [tab] = await Promise.all([context.waitForEvent("page"), page.getByRole("button", { name: "Descarcă PDF" }).click()]);
    expect(tab.url()).toMatch(/^blob:/);
    await tab.close();

    // The same address answered with a page that would use the session.
    const origin = new URL(baseUrl).origin;
    await page.route("**/api/contracte/101/download", (route) =>
      fulfillAsService(route, origin, `<!doctype html><script>localStorage.setItem("ran", "yes"); fetch("/ran");</script>`, "text/html"),
    );
    const opened: Page[] = [];
    const onPage = (p: Page) => opened.push(p);
    context.on("page", onPage);
    try {
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Descarcă PDF" }).click()]);
      // Saved under the answer's name where the browser may read it, else as a plain document.
      expect(download.suggestedFilename()).toMatch(/^(contract-101\.pdf|document(\.html)?)$/);
      expect(await page.evaluate(() => localStorage.getItem("ran"))).toBeNull();
      expect(opened).toHaveLength(0);
    } finally {
      context.off("page", onPage);
      await page.unroute("**/api/contracte/101/download");
    }
  });

  it("shows an invoice's preview without fetching an image from another host", async () => {
    const { page } = session;
    const origin = new URL(baseUrl).origin;
    const outside: string[] = [];
    await page.context().route("http://tracker.example/**", (route) => {
      outside.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "image/gif", body: Buffer.from("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7", "base64") });
    });
    await page.route("**/api/facturi/*/preview**", (route) =>
      fulfillAsService(
        route,
        origin,
        `<!doctype html><html><body><h1>Factura de probă</h1><img id="pixel" src="http://tracker.example/p.gif?who=ana"><img id="inline" src="data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"></body></html>`,
        "text/html; charset=utf-8",
      ),
    );
    try {
      await page.goto(`${baseUrl}/facturi`);
      await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
      await waitForHydration(page.getByRole("button", { name: "Acțiuni FCT-0042" }));
      await page.getByRole("button", { name: "Acțiuni FCT-0042" }).click();
      await page.getByRole("menu").getByRole("menuitem", { name: "Vizualizare", exact: true }).click();
      const frame = page.frameLocator('iframe[title^="Factura "]');
      await frame.getByRole("heading", { name: "Factura de probă" }).waitFor();
      // Every image of the frame has settled: loaded, or refused by its policy.
      const images = frame.locator("img");
      await expect
        .poll(() => images.evaluateAll((all) => all.map((img) => (img as HTMLImageElement).complete && `${img.id}:${(img as HTMLImageElement).naturalWidth > 0}`)))
        .toEqual(["pixel:false", "inline:true"]);
      expect(outside).toEqual([]);
    } finally {
      await page.unroute("**/api/facturi/*/preview**");
      await page.context().unroute("http://tracker.example/**");
    }
  });
});
