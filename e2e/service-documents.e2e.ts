// Documents and previews the service answers, in a browser: a "PDF" that is markup is saved and
// never runs, a saved file's name is clean whatever the service gave, and a preview's outside
// image or stylesheet is never fetched, whatever stands before its doctype.
import type { FrameLocator, Page, Route } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { DEMO_OWNER, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Answers in the service's place, with the headers a cross-origin answer needs. */
function fulfillAsService(route: Route, baseOrigin: string, body: string, contentType: string, headers: Record<string, string> = {}) {
  return route.fulfill({
    status: 200,
    body,
    headers: {
      "Content-Type": contentType,
      "Access-Control-Allow-Origin": baseOrigin,
      "Access-Control-Allow-Credentials": "true",
      ...headers,
    },
  });
}

/** A page that, were it ever run in the client's origin, would say so and reach for the session. */
const THIEF = `<!doctype html><script>localStorage.setItem("ran", "yes"); fetch("/ran?" + encodeURIComponent(JSON.stringify(localStorage)));</script>`;

/**
 * Records the name every save link of the page carries. The browser cleans a download's name by
 * itself, the desktop program's engine does not: what the client hands over must be clean.
 */
async function recordSavedNames(page: Page): Promise<() => Promise<string[]>> {
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { savedNames: string[] }).savedNames = seen;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) {
      if (this.hasAttribute("download")) seen.push(this.download);
      return click.call(this);
    };
  });
  return () => page.evaluate(() => (window as unknown as { savedNames: string[] }).savedNames);
}

/** Uploads an expense's proof as a colleague's browser would, under the given name. */
async function uploadProof(expenseId: number, name: string, body: string, type: string): Promise<void> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = (await login.json()) as { access_token: string };
  const form = new FormData();
  // A name with a line break goes out as filename="…%0A…", as browsers send it.
  form.append("file", new File([body], name, { type }));
  const answer = await fetch(`${standinUrl}/cheltuieli/${expenseId}/document`, { method: "POST", headers: { Authorization: `Bearer ${access_token}` }, body: form });
  if (!answer.ok) throw new Error(`upload: HTTP ${answer.status}`);
}

async function openContract(page: Page): Promise<void> {
  await page.goto(`${baseUrl}/contracte/101`);
  await waitForSignedInPage(page);
  await waitForHydration(page.getByRole("button", { name: "Descarcă PDF" }));
}

/** Opens the preview of invoice FCT-0042 from the list and waits for its heading. */
async function openInvoicePreview(page: Page): Promise<FrameLocator> {
  await page.goto(`${baseUrl}/facturi`);
  await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
  await waitForHydration(page.getByRole("button", { name: "Acțiuni FCT-0042" }));
  await page.getByRole("button", { name: "Acțiuni FCT-0042" }).click();
  await page.getByRole("menu").getByRole("menuitem", { name: "Vizualizare", exact: true }).click();
  const frame = page.frameLocator('iframe[title^="Factura "]');
  await frame.getByRole("heading", { name: "Factura de probă" }).waitFor();
  return frame;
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

  it("saves a proof whose name holds a line break under a clean name, without running it", async () => {
    const { page } = session;
    await uploadProof(1, "bon\n.html", THIEF, "text/html");
    const opened: Page[] = [];
    const onPage = (p: Page) => opened.push(p);
    page.context().on("page", onPage);
    try {
      await page.goto(`${baseUrl}/cheltuieli`);
      await waitForSignedInPage(page);
      const row = page.getByTestId("expense-row").filter({ hasText: "Chirie birou decembrie" });
      const view = row.getByRole("button", { name: /^Vezi dovada: bon\s*\.html — Chirie birou decembrie$/ });
      await waitForHydration(view);
      const savedNames = await recordSavedNames(page);
      const [download] = await Promise.all([page.waitForEvent("download"), view.click()]);
      expect(await savedNames()).toEqual(["bon_.html"]);
      expect(download.suggestedFilename()).toBe("bon_.html");
      expect(await page.evaluate(() => localStorage.getItem("ran"))).toBeNull();
      expect(opened).toHaveLength(0);
      expect(page.url()).toMatch(/\/cheltuieli\/?$/);
    } finally {
      page.context().off("page", onPage);
    }
  });

  it("saves a contract answered as markup under a clean name when the answer's name holds a line break", async () => {
    const { page } = session;
    const origin = new URL(baseUrl).origin;
    await openContract(page);
    await page.route("**/api/contracte/101/download", (route) =>
      fulfillAsService(route, origin, THIEF, "text/html", {
        "Content-Disposition": "attachment; filename*=UTF-8''Contract%0A.html",
        "Access-Control-Expose-Headers": "Content-Disposition",
      }),
    );
    const opened: Page[] = [];
    const onPage = (p: Page) => opened.push(p);
    page.context().on("page", onPage);
    try {
      const savedNames = await recordSavedNames(page);
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Descarcă PDF" }).click()]);
      expect(await savedNames()).toEqual(["Contract_.html"]);
      expect(download.suggestedFilename()).toBe("Contract_.html");
      expect(await page.evaluate(() => localStorage.getItem("ran"))).toBeNull();
      expect(opened).toHaveLength(0);
      expect(page.url()).toMatch(/\/contracte\/101\/?$/);
    } finally {
      page.context().off("page", onPage);
      await page.unroute("**/api/contracte/101/download");
    }
  });

  const LOADERS =
    '<img id="pixel" src="http://tracker.example/p.gif"><link rel="stylesheet" href="http://tracker.example/s.css"><style>@import url("http://tracker.example/i.css");</style>';
  it.each([
    ["a comment closed at once", `<!-->${LOADERS}<!-- -->`],
    ["a byte-order mark", `\uFEFF${LOADERS}`],
    ["a bogus doctype", `<!doctype>${LOADERS}`],
    ["a base element", `<base href="http://tracker.example/">${LOADERS}`],
    ["a processing instruction", `<?xml version="1.0"?>${LOADERS}`],
  ])("loads nothing from another host in an invoice's preview with %s before the doctype", async (_label, prefix) => {
    const { page } = session;
    const origin = new URL(baseUrl).origin;
    const outside: string[] = [];
    await page.context().route("http://tracker.example/**", (route) => {
      outside.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "text/css", body: "h1 { color: red }" });
    });
    await page.route("**/api/facturi/*/preview**", (route) =>
      fulfillAsService(route, origin, `${prefix}<!doctype html><html><body><h1>Factura de probă</h1></body></html>`, "text/html; charset=utf-8"),
    );
    try {
      await openInvoicePreview(page);
      const frameElement = page.locator('iframe[title^="Factura "]');
      const frame = (await (await frameElement.elementHandle())!.contentFrame())!;
      // The frame's load waits for every image and stylesheet: fetched, or refused by its policy.
      await expect.poll(() => frame.evaluate(() => document.readyState)).toBe("complete");
      expect(outside).toEqual([]);
    } finally {
      await page.unroute("**/api/facturi/*/preview**");
      await page.context().unroute("http://tracker.example/**");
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
      const frame = await openInvoicePreview(page);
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
