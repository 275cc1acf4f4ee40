import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, inject, it } from "vitest";
import { formatRoDate, localToday } from "@/lib/invoices/display-dates";
import { nextRecurrenceDate } from "@/lib/invoices/recurrence-date";
import { REPO_ROOT } from "./support/servers";
import { useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl)("the invoice list against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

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

describe.skipIf(!standinUrl)("issuing a recurring invoice", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("issues the invoice, creates its template one month later and lists it among the templates", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/facturi`);
    await page.getByTestId("invoice-row").first().waitFor();
    await page.getByRole("button", { name: "Adaugă factură" }).click();
    await page.getByPlaceholder("Cauta dupa denumire sau cui").fill("Alfa");
    await page.getByRole("option", { name: /Alfa Distribution/ }).click();
    await page.getByLabel("Articol rândul 1").fill("Abonament lunar");
    await page.getByLabel("Preț rândul 1").fill("100");
    await page.getByRole("button", { name: "Opțiuni factură" }).click();
    await page.getByRole("switch", { name: "Repetă automat această factură" }).click();
    await page.getByRole("button", { name: "Închide" }).last().click();
    await page.getByRole("button", { name: "Salvează" }).first().click();
    await page.getByText("Factură FCT-0043 emisă + șablon recurent creat.").waitFor();
    await page.getByText("3 facturi").waitFor();
    await expect(page.getByRole("button", { name: "Salvează" }).count()).resolves.toBe(0);

    await page.goto(`${baseUrl}/facturi/recurente`);
    const row = page.getByTestId("recurring-row");
    await row.first().waitFor();
    await expect(row.first().innerText()).resolves.toMatch(/Recurentă — Alfa Distribution SRL[\s\S]*Lunar/);
    await expect(page.getByText("1 șablon(e), 1 active").isVisible()).resolves.toBe(true);
    const firstRun = formatRoDate(nextRecurrenceDate(localToday(), "monthly"));
    await expect(row.first().innerText()).resolves.toContain(firstRun);
  });
});

describe.skipIf(!standinUrl)("sending an invoice to ANAF from the e-Factura page", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("sends, follows the state until ANAF validates it and then offers the answer", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/e-factura`);
    const row = page.getByTestId("efactura-row").filter({ hasText: "FCT-0041" });
    await row.getByRole("button", { name: "Trimite", exact: true }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("Factura FCT-0041").waitFor();
    await dialog.getByRole("button", { name: "Trimite la ANAF" }).click();
    await page.getByText(/^Trimis la ANAF \(upload_id: \d+\)\.$/).waitFor();
    await dialog.getByText("Reîncărcare automată la fiecare 30s").waitFor();
    await dialog.getByRole("button", { name: "Verifică status acum" }).click();
    await dialog.getByText("Încărcată la ANAF").waitFor();
    await dialog.getByRole("button", { name: "Verifică status acum" }).click();
    await dialog.getByText("Validată ANAF").waitFor();
    await expect(dialog.getByRole("button", { name: "Descarcă răspuns ANAF (ZIP)" }).isVisible()).resolves.toBe(true);
    await expect(dialog.getByText("Reîncărcare automată la fiecare 30s").count()).resolves.toBe(0);
    await dialog.getByRole("button", { name: "Închide" }).click();
    await row.getByText("Validată ANAF").waitFor();
  });
});

describe.skipIf(!standinUrl)("screenshots of the invoicing pages", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("writes screenshots of the invoice list, the recurring templates and the e-Factura page", async () => {
    const { page } = session;
    const dir = resolve(REPO_ROOT, "build/screenshots");
    mkdirSync(dir, { recursive: true });
    await page.goto(`${baseUrl}/facturi`);
    await page.getByTestId("invoice-row").first().waitFor();
    await page.screenshot({ path: resolve(dir, "invoices-1400x900.png") });
    // A click before hydration reaches no handler and the menu never opens.
    const actions = page.getByRole("button", { name: "Acțiuni FCT-0041" });
    await waitForHydration(actions);
    await actions.click();
    await page.getByRole("menu").waitFor();
    await page.screenshot({ path: resolve(dir, "invoice-menu-1400x900.png") });
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Adaugă factură" }).click();
    await page.getByRole("button", { name: "Salvează" }).first().waitFor();
    await page.screenshot({ path: resolve(dir, "invoice-new-form-1400x900.png") });
    await page.goto(`${baseUrl}/facturi/recurente`);
    await page.getByRole("heading", { level: 1, name: "Șabloane recurente" }).waitFor();
    await page.getByText("Niciun șablon recurent").waitFor();
    await page.screenshot({ path: resolve(dir, "recurring-invoices-1400x900.png") });
    await page.goto(`${baseUrl}/e-factura`);
    await page.getByTestId("efactura-row").first().waitFor();
    await page.screenshot({ path: resolve(dir, "efactura-1400x900.png") });
    expect(page.viewportSize()).toEqual({ width: 1400, height: 900 });
  });
});
