import { readFile } from "node:fs/promises";
import { describe, expect, inject, it } from "vitest";
import { openBrowser } from "./support/chromium";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const ALFA_EMAIL = "contabilitate@alfa-distribution.ro";

async function lastMessageLink(): Promise<string> {
  const answer = (await (await fetch(`${standinUrl}/__messages`)).json()) as { items: { to: string; link?: string }[] };
  const link = answer.items.filter((m) => m.to === ALFA_EMAIL && m.link).at(-1)?.link;
  if (!link) throw new Error("no invitation was kept");
  return link;
}

describe.skipIf(!standinUrl)("customers and the client portal against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("says a search found no customer, not that there are none yet", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/clienti`);
    await waitForSignedInPage(page);
    await page.getByText("3 clienți activi").waitFor();
    const search = page.getByLabel("Caută clienți");
    await waitForHydration(search);
    await search.fill("zzz-nimeni");
    await page.getByText("Niciun client găsit.").waitFor();
    await expect(page.getByText("Niciun client încă").count()).resolves.toBe(0);
    await search.fill("");
    await page.getByText("Alfa Distribution SRL").first().waitFor();
  });

  it("invites a customer from the customers page, who sets a password, signs in, reads an invoice, saves its PDF and signs out", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/clienti`);
    await waitForSignedInPage(page);
    await page.getByText("3 clienți activi").waitFor();
    // Only customers with an e-mail can be invited.
    await expect(page.getByRole("button", { name: /^Invită în portal client/ }).count()).resolves.toBe(1);
    const inviteButton = page.getByRole("button", { name: "Invită în portal client Alfa Distribution SRL" });
    await waitForHydration(inviteButton);
    await inviteButton.click();
    const dialog = page.getByRole("dialog", { name: "Activează portal pentru Alfa Distribution SRL" });
    await dialog.getByText(`Email client: ${ALFA_EMAIL}`).waitFor();
    await dialog.getByRole("button", { name: "Trimite invitația" }).click();
    await page.getByText("Invitație trimisă pe email!").waitFor();
    const link = await lastMessageLink();

    const customer = await openBrowser({ width: 1024, height: 700 });
    try {
      const portal = customer.page;
      await portal.goto(`${baseUrl}/portal/facturi`);
      await portal.waitForURL(/\/portal\/login\/?$/);
      await portal.goto(link.replace(/^http:\/\/[^/]+/, baseUrl));
      await portal.getByRole("heading", { name: "Setează parola" }).waitFor();
      const pass = portal.getByLabel("Parolă nouă (minim 8 caractere)");
      await waitForHydration(pass);
      await pass.fill("Client-2026!");
      await portal.getByLabel("Confirmă parola").fill("Client-2026!");
      await portal.getByRole("button", { name: "Setează parola" }).click();
      await portal.getByText("Parolă setată!").waitFor();
      await portal.waitForURL(/\/portal\/login\/?$/);

      const email = portal.getByLabel("Email");
      await waitForHydration(email);
      await email.fill(ALFA_EMAIL);
      await portal.getByLabel("Parolă", { exact: true }).fill("Client-2026!");
      await portal.getByRole("button", { name: "Autentificare" }).click();
      await portal.getByRole("heading", { name: "Bine ai venit, Alfa Distribution SRL" }).waitFor();
      await portal.getByText("Privire de ansamblu pentru relația cu Demo Construct SRL").waitFor();

      await portal.getByRole("link", { name: "Facturi", exact: true }).click();
      await portal.getByRole("heading", { name: "Facturile mele" }).waitFor();
      await portal.getByTestId("portal-invoice-row").filter({ hasText: "FCT-0041" }).getByRole("button", { name: "Vezi" }).click();
      const view = portal.getByRole("dialog");
      await view.getByText(/^cu litere: .+ lei/).waitFor();
      await view.getByRole("button", { name: /RO49BTRL0000000000000001/ }).waitFor();
      await view.getByRole("button", { name: /RO66INGB0000999900000002/ }).waitFor();
      const download = portal.waitForEvent("download");
      await view.getByRole("button", { name: "Descarcă PDF" }).click();
      const file = await download;
      expect(file.suggestedFilename()).toBe("Factura_FCT-0041.pdf");
      expect((await readFile(await file.path())).subarray(0, 5).toString("latin1")).toBe("%PDF-");
      // The stand-in hands out no card key: the form says card payment is not configured.
      await view.getByRole("button", { name: "Plătește acum" }).last().click();
      await view.getByText("Plata cu cardul nu este configurată (lipsește cheia publică Stripe).").waitFor();
      await portal.keyboard.press("Escape");

      await portal.getByRole("button", { name: "Ieșire" }).click();
      await portal.waitForURL(/\/portal\/login\/?$/);
      await expect(portal.evaluate(() => localStorage.getItem("portal_client_token"))).resolves.toBeNull();
    } finally {
      await customer.close();
    }
  });

  it("sets a portal password without e-mail, and the customer signs in on the company's branded page", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/clienti`);
    await waitForSignedInPage(page);
    const inviteButton = page.getByRole("button", { name: "Invită în portal client Alfa Distribution SRL" });
    await waitForHydration(inviteButton);
    await inviteButton.click();
    const dialog = page.getByRole("dialog", { name: "Activează portal pentru Alfa Distribution SRL" });
    await dialog.getByRole("tab", { name: "Setează parolă" }).click();
    await dialog.getByRole("switch", { name: `Trimite parola pe email la ${ALFA_EMAIL}` }).click();
    await dialog.getByText("⚠ Parola NU va fi trimisă pe email.", { exact: false }).waitFor();
    await dialog.getByLabel("Parolă (minim 8 caractere)").fill("Scurta1");
    await expect(dialog.getByRole("button", { name: "Setează parolă" }).isDisabled()).resolves.toBe(true);
    await dialog.getByRole("button", { name: "Generează" }).click();
    const password = await dialog.getByLabel("Parolă (minim 8 caractere)").inputValue();
    expect(password).toMatch(/^[A-HJ-NP-Za-km-z2-9!@#$%]{12}$/);
    await dialog.getByRole("button", { name: "Setează parolă" }).click();
    await page.getByText(`Parolă setată pentru ${ALFA_EMAIL}. Comunică-i manual.`).waitFor();

    const customer = await openBrowser({ width: 1024, height: 700 });
    try {
      const portal = customer.page;
      await portal.goto(`${baseUrl}/p/demo-construct`);
      await portal.getByRole("heading", { name: "Demo Construct" }).waitFor();
      const email = portal.getByLabel("Email");
      await waitForHydration(email);
      await email.fill(ALFA_EMAIL);
      await portal.getByLabel("Parolă", { exact: true }).fill(password);
      await portal.getByRole("button", { name: "Autentificare" }).click();
      await portal.getByRole("heading", { name: "Bine ai venit, Alfa Distribution SRL" }).waitFor();
      // Signed in, the branded page goes straight to the portal.
      await portal.goto(`${baseUrl}/p/demo-construct`);
      await portal.waitForURL(/\/portal\/?$/);
    } finally {
      await customer.close();
    }
  });

  it("records an order, confirms it and invoices it, and the invoice is listed", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/comenzi-clienti`);
    await waitForSignedInPage(page);
    const add = page.getByRole("button", { name: "Comandă nouă" });
    await waitForHydration(add);
    await add.click();
    await page.getByLabel("Nr. comandă").fill("CMD-300");
    await page.getByLabel("Client", { exact: true }).selectOption({ label: "Beta Servicii SRL" });
    await page.getByLabel("Denumire rândul 1").fill("Ciment Portland 40kg");
    await page.getByLabel("Cant. rândul 1").fill("10");
    await page.getByLabel("Preț rândul 1").fill("30");
    await page.getByRole("button", { name: "Salvează comanda" }).click();
    await page.getByText("Comandă creată.").waitFor();
    const row = page.getByTestId("order-row").filter({ hasText: "CMD-300" });
    await row.getByText("357.00 RON").waitFor();
    await row.getByRole("button", { name: "Confirmă" }).click();
    await row.getByText("Confirmată").waitFor();
    await expect(row.getByRole("button", { name: "Confirmă" }).count()).resolves.toBe(0);
    await row.getByRole("button", { name: "Facturează" }).click();
    await page.getByText("Factură creată din comandă.").waitFor();
    await row.getByText("Facturată").waitFor();
    await expect(row.getByRole("button", { name: "Facturează" }).count()).resolves.toBe(0);

    await page.goto(`${baseUrl}/facturi`);
    await page.getByTestId("invoice-row").filter({ hasText: "FCT-0043" }).filter({ hasText: "Beta Servicii SRL" }).waitFor();
  });

  it("creates a price list with a price, and asks the agents' report again for a new commission", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/liste-preturi`);
    await waitForSignedInPage(page);
    const name = page.getByLabel("Nume listă");
    await waitForHydration(name);
    await name.fill("Export");
    await page.getByRole("button", { name: "Adaugă", exact: true }).click();
    await page.getByText("Listă creată.").waitFor();
    await page.getByRole("button", { name: /^Export/ }).click();
    await page.getByText("Niciun preț în listă.").waitFor();
    await page.getByLabel("Produs").selectOption({ label: "Bloc BCA 60x25x20" });
    await page.getByLabel("Preț", { exact: true }).fill("9.75");
    await page.getByRole("button", { name: "Setează" }).click();
    await page.getByText("Preț setat.").waitFor();
    await page.getByRole("cell", { name: "9,75" }).waitFor();
    await page.getByRole("button", { name: /^Export/ }).getByText("1 produse").waitFor();

    await page.goto(`${baseUrl}/agenti-vanzari`);
    await waitForSignedInPage(page);
    await page.getByRole("columnheader", { name: "Comision (5%)" }).waitFor();
    const asked = page.waitForRequest((r) => r.url().includes("/agenti-vanzari/raport") && r.url().includes("commission_pct=12"));
    const percent = page.getByLabel("Comision %");
    await waitForHydration(percent);
    await percent.fill("12");
    await asked;
    await page.getByRole("columnheader", { name: "Comision (12%)" }).waitFor();
    await expect(page.getByTestId("agent-row").count()).resolves.toBe(1);
  });
});
