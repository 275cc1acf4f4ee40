// The shared client layers in a browser: a page opened without its trailing slash keeps
// in-app navigation, and the customer pages load clean, without the staff session.
import type { Page, Request } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { DEMO_OWNER, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Every document load of the page's main frame from now on. */
function watchDocumentLoads(page: Page): string[] {
  const loads: string[] = [];
  page.on("request", (request: Request) => {
    if (request.isNavigationRequest() && request.frame() === page.mainFrame()) loads.push(request.url());
  });
  return loads;
}

describe.skipIf(!standinUrl)("a page opened at its address without the trailing slash", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("switches company and walks the menu with no document load", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/nir`);
    await waitForSignedInPage(page);
    expect(new URL(page.url()).pathname).toBe("/nir");
    await page.evaluate(() => ((window as unknown as { __stayed: number }).__stayed = 1));
    const loads = watchDocumentLoads(page);
    const payloads: string[] = [];
    page.on("response", (response) => {
      if (response.url().startsWith(baseUrl) && response.url().includes(".txt")) payloads.push(`${response.status()} ${new URL(response.url()).pathname}`);
    });

    const menuButton = page.getByRole("button", { name: "Meniul utilizatorului" });
    await waitForHydration(menuButton);
    await menuButton.click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    await page.getByText("Firmă selectată.").waitFor();

    const menu = page.getByRole("navigation", { name: "Meniu principal" });
    for (const [label, path] of [
      ["Furnizori", "/furnizori"],
      ["Cheltuieli", "/cheltuieli"],
    ] as const) {
      const link = menu.getByRole("link", { name: label, exact: true });
      await waitForHydration(link);
      await link.click();
      await page.waitForURL((url) => url.pathname === `${path}/`);
      await page.getByRole("main").getByRole("heading", { level: 1, name: label }).waitFor();
    }

    expect(loads).toEqual([]);
    await expect(page.evaluate(() => (window as unknown as { __stayed?: number }).__stayed)).resolves.toBe(1);
    // Every payload the router asked for was found, the refreshed page's among them: off the
    // folder address the router asks for the address followed by ".txt".
    expect(payloads.filter((p) => !p.startsWith("200 "))).toEqual([]);
    expect(payloads).toContain("200 /nir.txt");
    await expect(page.getByText("Agro Demo SRL", { exact: true }).first().isVisible()).resolves.toBe(true);
  });
});

describe.skipIf(!standinUrl)("the side menu on a direct load of a module's page", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it.each([
    ["/transport/flota", "Flotă"],
    ["/transport/mentenanta", "Mentenanță"],
    ["/transport/curse/1", null],
  ])("%s opens Transport and highlights only its exact item, loaded and reloaded", async (path, item) => {
    const { page } = session;
    const menu = page.getByRole("navigation", { name: "Meniu principal" });
    await page.goto(`${baseUrl}${path}`);
    for (const load of ["goto", "reload"]) {
      if (load === "reload") await page.reload();
      await waitForSignedInPage(page);
      await menu.locator('button[aria-expanded="true"]', { hasText: "Transport" }).waitFor();
      if (item) await menu.locator('a[aria-current="page"]', { hasText: item }).waitFor();
      else await menu.getByRole("link", { name: "Curse", exact: true }).waitFor();
      await expect(menu.locator('[aria-current="page"]').count()).resolves.toBe(item ? 1 : 0);
    }
  });
});

/** Signs the demo owner in from here and creates an accountant link, answering its token. */
async function accountantLinkToken(): Promise<string> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = (await login.json()) as { access_token: string };
  const created = await fetch(`${standinUrl}/contabilitate/doc-via/links`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${access_token}` },
    body: JSON.stringify({}),
  });
  if (!created.ok) throw new Error(`the accountant link was not created: ${created.status}`);
  return ((await created.json()) as { token: string }).token;
}

describe.skipIf(!standinUrl)("the customer pages, opened in a fresh browser", () => {
  let session: BrowserSession | undefined;
  let contaToken = "";
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    contaToken = await accountantLinkToken();
    session = await openBrowser({ width: 1400, height: 900 });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("serves the program's icon as the favicon", async () => {
    const answer = await fetch(`${baseUrl}/favicon.ico`);
    expect(answer.status).toBe(200);
    expect(answer.headers.get("content-type")).toBe("image/vnd.microsoft.icon");
  });

  it.each([
    ["/o/demo-offer-1", /Sistem de supraveghere video/],
    ["/c/ctok-101", /Contract|contract/],
    ["/p/demo-construct", /Demo Construct/],
    ["/factura/demo-public-2", /Factura FCT-0042/],
    ["/conta/{token}", /./],
    ["/portal/login", /Portal|portal/],
  ])("%s loads with no console error and no staff-session call", async (path, shown) => {
    const page = session!.page;
    const faults: string[] = [];
    const staffCalls: string[] = [];
    page.on("console", (message) => {
      if (message.type() === "error") faults.push(`console: ${message.text()}`);
    });
    page.on("pageerror", (error) => faults.push(`page error: ${error.message}`));
    page.on("response", (response) => {
      if (response.status() >= 400) faults.push(`${response.status()}: ${response.request().method()} ${response.url()}`);
    });
    page.on("request", (request) => {
      if (new URL(request.url()).pathname.includes("/auth/")) staffCalls.push(`${request.method()} ${request.url()}`);
    });
    try {
      await page.goto(`${baseUrl}${path.replace("{token}", contaToken)}`);
      await page.getByRole("heading").filter({ hasText: shown }).first().waitFor();
      await page.waitForLoadState("networkidle");
    } finally {
      page.removeAllListeners("console");
      page.removeAllListeners("pageerror");
      page.removeAllListeners("response");
      page.removeAllListeners("request");
    }
    expect(faults).toEqual([]);
    expect(staffCalls).toEqual([]);
  });
});
