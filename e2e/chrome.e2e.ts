import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { REPO_ROOT } from "./support/servers";
import { addressOf, signInThroughService, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

let session: BrowserSession;

beforeAll(async () => {
  session = await openBrowser({ width: 1400, height: 900 });
});

afterAll(async () => {
  await session?.close();
});

describe("signed-in pages without a session", () => {
  it("a signed-out visit to /facturi?x=1 lands on the sign-in page with next=/facturi", async () => {
    const page = await session.context.newPage();
    await page.goto(`${baseUrl}/facturi?x=1`);
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/login", { timeout: 20_000 });
    expect(addressOf(page)).toBe("/login?next=%2Ffacturi");
    await page.close();
  });
});

describe.skipIf(!standinUrl)("application layout with a signed-in user", () => {
  beforeAll(async () => {
    await signInThroughService(session.page, baseUrl, standinUrl!);
  });

  it("the side menu opens a section and reaches its page", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/dashboard`);
    await waitForSignedInPage(page);
    const menu = page.getByRole("navigation", { name: "Meniu principal" });
    const invoices = menu.getByRole("link", { name: "Facturi", exact: true });
    const section = menu.getByRole("button", { name: "Vânzări" });
    await waitForHydration(section);
    await section.click();
    await invoices.click();
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/facturi");
    await expect(page.getByRole("heading", { level: 1, name: "Facturi" }).isVisible()).resolves.toBe(true);
    await expect(menu.getByRole("link", { name: "Facturi", exact: true }).getAttribute("aria-current")).resolves.toBe("page");
  });

  it("the command palette finds a page by keyword and opens it with the keyboard", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/dashboard`);
    await waitForSignedInPage(page);
    const input = page.getByPlaceholder("Caută orice: pagini, acțiuni, clienți, facturi, produse...");
    await page.keyboard.press("Control+k");
    await input.fill("furnizor");
    // The page row comes first; the guide of the same page is listed among the documentation rows.
    const option = page.getByRole("option", { name: /^Furnizori/ }).first();
    await option.waitFor();
    // Walk down to the row with the keyboard, then run it.
    const options = page.getByRole("option");
    const labels = await options.allInnerTexts();
    const index = labels.findIndex((t) => t.startsWith("Furnizori\n"));
    expect(index).toBeGreaterThanOrEqual(0);
    for (let i = 0; i < index; i++) await input.press("ArrowDown");
    await input.press("Enter");
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/furnizori");
    await page.getByRole("heading", { level: 1, name: "Furnizori" }).waitFor();
  });

  it("writes a screenshot of the application layout at 1,400 × 900", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/contabilitate/jurnal-tva`);
    await page.getByRole("heading", { level: 1, name: "Jurnal de vânzări" }).waitFor();
    const dir = resolve(REPO_ROOT, "build/screenshots");
    mkdirSync(dir, { recursive: true });
    const file = resolve(dir, "app-layout-1400x900.png");
    await page.screenshot({ path: file });
    expect(page.viewportSize()).toEqual({ width: 1400, height: 900 });

    const field = page.getByRole("combobox");
    await waitForSignedInPage(page);
    const search = page.getByRole("button", { name: "Caută..." });
    await waitForHydration(search);
    await search.click();
    await field.fill("fact");
    await page.getByRole("option").first().waitFor();
    await page.screenshot({ path: resolve(dir, "command-palette-1400x900.png") });
  });
});
