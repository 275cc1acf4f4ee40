// A record or public page opened by an in-app move asks the service only for its own id:
// the id is read from the router's path, never from the address the previous page left.
import type { Page, Request } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { readsAnswered } from "./support/page-checks";
import { inAppMoveScript, useSignedInBrowser, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/**
 * The service paths the page asks for from now on, with the answers' statuses. A read the previous
 * page asked for before and that is answered after is not one of them.
 */
function watchServiceCalls(page: Page): string[] {
  const calls: string[] = [];
  const service = new URL(standinUrl!).origin;
  const asked = new WeakSet<Request>();
  page.on("request", (request) => asked.add(request));
  page.on("response", (response) => {
    const url = new URL(response.url());
    if (url.origin === service && asked.has(response.request()) && response.request().method() === "GET") calls.push(`${response.status()} ${url.pathname.replace(/^\/api/, "")}`);
  });
  return calls;
}

async function moveInApp(page: Page, path: string): Promise<void> {
  await expect(page.evaluate(inAppMoveScript(path))).resolves.toBe(true);
  await page.waitForURL((url) => url.pathname === path);
}

describe.skipIf(!standinUrl)("a record page reached by an in-app move", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("asks for the offer it shows, not the contract it came from", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/contracte/103/`);
    await waitForSignedInPage(page);
    await page.getByRole("heading", { level: 1, name: "CTR-2026-0003" }).first().waitFor();
    // The contract's own panels come with code of their own, and read once it arrives: those reads
    // are the contract's, asked however late.
    for (const panel of ["Istoric versiuni", "Comentarii"]) await page.getByRole("region", { name: panel }).waitFor();
    await readsAnswered(page);
    const calls = watchServiceCalls(page);

    await moveInApp(page, "/oferte/2/edit/");
    await page.getByRole("heading", { level: 1, name: /Ofertă OF-0002 — Beta Servicii SRL/ }).waitFor();
    expect(calls).toContain("200 /oferte/2");
    expect(calls.filter((c) => c.includes("/103"))).toEqual([]);
    expect(calls.filter((c) => !c.startsWith("2"))).toEqual([]);
  });
});

describe.skipIf(!standinUrl)("public pages reached by in-app moves", () => {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("offer → contract → invoice, each asking only for its own token", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/o/demo-offer-1/`);
    await page.getByText("Sistem de supraveghere video").first().waitFor();
    const calls = watchServiceCalls(page);

    await moveInApp(page, "/c/ctok-101/");
    await page.getByRole("heading", { level: 1 }).first().waitFor();
    await expect.poll(() => calls).toContain("200 /portal/contracte/ctok-101");
    expect(calls.filter((c) => c.includes("demo-offer-1"))).toEqual([]);

    await moveInApp(page, "/factura/demo-public-1/");
    await page.getByRole("heading", { name: /^Factura / }).waitFor();
    expect(calls).toContain("200 /factura-publica/demo-public-1");
    expect(calls.filter((c) => c.includes("ctok-101") && !c.endsWith("/portal/contracte/ctok-101"))).toEqual([]);
    expect(calls.filter((c) => !c.startsWith("2"))).toEqual([]);
  });
});
