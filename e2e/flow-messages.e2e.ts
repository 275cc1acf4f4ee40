// The message a flow ends with is still on screen after the move it makes.
import { afterAll, beforeAll, describe, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl)("an offer turned into a contract", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("lands on the contracts with the contract's number in a toast", async () => {
    const { page } = session;
    await page.setViewportSize({ width: 1024, height: 700 });
    await page.goto(`${baseUrl}/oferte`);
    await waitForSignedInPage(page);
    const actions = page.getByRole("button", { name: "Acțiuni OF-0001" });
    await waitForHydration(actions);
    await actions.click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Generează contract" }).click();
    await page.waitForURL(/\/contracte\/?$/);
    await page.getByRole("main").getByRole("heading", { level: 1 }).first().waitFor();
    await page.getByText(/^Contract CTR-\S+ generat\.$/).waitFor();
  });
});

describe.skipIf(!standinUrl)("signing in on the portal", () => {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1280, height: 800 });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("greets the customer on the portal's first page", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/portal/login`);
    const email = page.getByLabel("Email");
    await waitForHydration(email);
    await email.fill("contabilitate@alfa-distribution.ro");
    await page.getByLabel("Parolă", { exact: true }).fill("Portal-2026!");
    await page.getByRole("button", { name: "Autentificare" }).click();
    await page.waitForURL(/\/portal\/?$/);
    await page.getByText("Bun venit, Alfa Distribution SRL!").waitFor();
  });
});
