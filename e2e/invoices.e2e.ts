import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { signInThroughService } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

let session: BrowserSession;

describe.skipIf(!standinUrl)("the invoice list against the stand-in service", () => {
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
    await signInThroughService(session.page, baseUrl, standinUrl!);
  });

  afterAll(async () => {
    await session?.close();
  });

  it("lists the seeded invoices and searches them", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/facturi`);
    await page.getByRole("heading", { level: 1, name: "Facturi" }).waitFor();
    const rows = page.getByTestId("invoice-row");
    await rows.first().waitFor();
    await expect(page.getByText("2 facturi").isVisible()).resolves.toBe(true);
    await expect(rows.allInnerTexts()).resolves.toEqual([expect.stringContaining("FCT-0042"), expect.stringContaining("FCT-0041")]);

    await page.getByPlaceholder("Caută după număr, client sau CUI...").fill("beta");
    await page.getByText("1 factură").waitFor();
    await expect(rows.count()).resolves.toBe(1);
    await page.getByPlaceholder("Caută după număr, client sau CUI...").fill("");
    await page.getByText("2 facturi").waitFor();
  });

  it("offers permanent deletion only for the invoice never sent to e-Factura, and shows ANAF's state of the sent one", async () => {
    const { page } = session;
    await page.getByRole("button", { name: "Acțiuni FCT-0042" }).click();
    const menu = page.getByRole("menu");
    await menu.waitFor();
    await expect(menu.getByRole("menuitem", { name: "Descarcă cu chitanțele" }).count()).resolves.toBe(1);
    await expect(menu.getByRole("menuitem", { name: "Şterge definitiv" }).count()).resolves.toBe(0);
    await menu.getByRole("menuitem", { name: "e-Factura", exact: true }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("Validată ANAF").waitFor();
    await expect(dialog.getByRole("button", { name: "Descarcă răspuns ANAF (ZIP)" }).isVisible()).resolves.toBe(true);
    await dialog.getByRole("button", { name: "Închide" }).click();

    await page.getByRole("button", { name: "Acțiuni FCT-0041" }).click();
    await expect(page.getByRole("menu").getByRole("menuitem", { name: "Şterge definitiv" }).count()).resolves.toBe(1);
    await page.keyboard.press("Escape");
  });

  it("cancels the selected invoices in bulk and reports the count", async () => {
    const { page } = session;
    await page.getByRole("checkbox", { name: "Selectează FCT-0041" }).check();
    await page.getByText("1 selectat").waitFor();
    await page.getByRole("button", { name: "Anulează selectate" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("1 facturi anulate.").waitFor();
    await expect(page.getByText("1 selectat").count()).resolves.toBe(0);
  });
});
