import { readFileSync } from "node:fs";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { addressOf, DEMO_OWNER, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** What the service holds for an invoice, read as the desktop program would. */
async function serviceInvoice(id: number): Promise<{ total: string; paid_amount: string }> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = await login.json();
  const answer = await fetch(`${standinUrl}/facturi/${id}`, { headers: { Authorization: `Bearer ${access_token}`, "X-Client-Type": "desktop" } });
  return answer.json();
}

async function openSignedIn(page: Page, path: string, heading: string) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
}

async function downloadedText(page: Page, click: () => Promise<void>): Promise<{ name: string; text: string }> {
  const [download] = await Promise.all([page.waitForEvent("download"), click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), text: readFileSync(path, "latin1") };
}

describe.skipIf(!standinUrl)("collecting an invoice in cash", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("refuses cash above the legal cap, records a smaller amount with its receipt, and lists it on every payments page", async () => {
    const { page } = session;
    await openSignedIn(page, "/facturi", "Facturi");
    const menuButton = page.getByRole("button", { name: "Acțiuni FCT-0041" });
    await waitForHydration(menuButton);
    await menuButton.click();
    await page.getByRole("menu").waitFor();
    await page.getByRole("menuitem", { name: "Încasează plată" }).click();
    const dialog = page.getByRole("dialog", { name: "Încasează factura FCT-0041" });
    await dialog.getByText("Client: Alfa Distribution SRL").waitFor();
    await dialog.getByLabel("Metodă plată").selectOption("cash");
    const amount = dialog.getByLabel("Sumă încasată");
    await amount.fill("5000.01");
    await dialog.getByText(/plafonate legal la 5\.000 lei/).waitFor();
    const save = dialog.getByRole("button", { name: "Înregistrează încasarea" });
    await expect(save.isDisabled()).resolves.toBe(true);
    await amount.fill("300");
    await dialog.getByText("Se va genera automat chitanță (max. 5.000 lei, Legea 70/2015).").waitFor();
    await save.click();
    await page.getByText("Încasare înregistrată: 300.00 RON").waitFor();
    await page.getByText("Chitanța CHT-0002 a fost generată.").waitFor();
    await dialog.waitFor({ state: "detached" });

    await menuButton.click();
    await page.getByRole("menuitem", { name: "Vezi încasări" }).click();
    await dialog.getByText("Încasări anterioare (1)").waitFor();
    await expect(dialog.getByTestId("earlier-collection").innerText()).resolves.toMatch(/300\.00 RON • Numerar • CHT-0002/);
    await dialog.getByRole("button", { name: "Închide" }).click();

    await openSignedIn(page, "/plati", "Plăți & Încasări");
    const payment = page.getByTestId("payment-row").filter({ hasText: "FCT-0041" });
    await expect(payment.innerText()).resolves.toMatch(/Încasare[\s\S]*Alfa Distribution SRL[\s\S]*Numerar[\s\S]*300\.00 RON[\s\S]*FCT-0041 — 300\.00[\s\S]*CHT-0002[\s\S]*Confirmată/);
    await page.getByText("800.00 RON").first().waitFor();

    await openSignedIn(page, "/chitante", "Chitanțe & Plăți Numerar");
    const receipt = page.getByTestId("cash-row").filter({ hasText: "CHT-0002" });
    const file = await downloadedText(page, () => receipt.getByRole("button", { name: "PDF" }).click());
    expect(file.name).toBe("Chitanta_CHT-0002.pdf");
    expect(file.text.startsWith("%PDF")).toBe(true);
    expect(file.text).toContain("CHITANTA CHT-0002");

    await receipt.getByRole("button", { name: "Anulează" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Plată anulată — chitanța s-a marcat ANULATĂ.").waitFor();
    await receipt.getByText("ANULATĂ", { exact: true }).waitFor();
    await expect(receipt.innerText()).resolves.toContain("Anulată");
  });
});

describe.skipIf(!standinUrl)("accounts, treasury and the bank statement", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("adds a cash and a bank account, then deposits, corrects and transfers with the balances following", async () => {
    const { page } = session;
    await openSignedIn(page, "/setari/integrari", "SPV & Bancă");
    const card = page.getByTestId("cash-accounts-card");
    const add = card.getByRole("button", { name: "Adaugă cont" });
    await waitForHydration(add);
    const addAccount = async (name: string, type: string, iban: string, opening: string) => {
      await add.click();
      await card.getByPlaceholder("ex: BCR principal, Casa Sediu").waitFor();
      await card.getByPlaceholder("ex: BCR principal, Casa Sediu").fill(name);
      await card.getByLabel("Tip cont").selectOption(type);
      if (iban) await card.getByLabel("IBAN (pentru cont bancar)").pressSequentially(iban);
      await card.getByLabel("Sold inițial").fill(opening);
      await card.getByRole("button", { name: "Salvează" }).click();
      await page.getByText("Cont adăugat.").last().waitFor();
    };
    await addAccount("Casa Depozit", "cash", "", "100");
    await addAccount("ING Firma", "bank", "ro12ingb0000999901234567", "2000");
    const ing = card.getByTestId("cash-account").filter({ hasText: "ING Firma" });
    await expect(ing.innerText()).resolves.toMatch(/RO12INGB0000999901234567[\s\S]*2000\.00 RON/);

    await openSignedIn(page, "/plati", "Plăți & Încasări");
    const account = (name: string) => page.getByTestId("treasury-account").filter({ hasText: name });
    await account("Casa Depozit").getByText("100.00 RON").waitFor();
    await account("Casa Depozit").getByRole("button", { name: "Depune" }).click();
    let dialog = page.getByRole("dialog", { name: "Depunere — Casa Depozit" });
    await dialog.getByLabel("Sumă").fill("50");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Depunere înregistrată.").waitFor();
    await account("Casa Depozit").getByText("150.00 RON").waitFor();

    await account("ING Firma").getByRole("button", { name: "Ajustează" }).click();
    dialog = page.getByRole("dialog", { name: "Ajustare sold — ING Firma" });
    await dialog.getByText("Sold curent: 2000.00 RON.", { exact: false }).waitFor();
    await dialog.getByLabel("Sumă (poate fi negativă)").fill("-30");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Ajustare sold înregistrată.").waitFor();
    await account("ING Firma").getByText("1970.00 RON").waitFor();

    await page.getByRole("button", { name: "Transfer între conturi" }).click();
    dialog = page.getByRole("dialog", { name: "Transfer între conturi" });
    await dialog.getByLabel("Din contul").selectOption({ label: "ING Firma (1970.00 RON)" });
    await dialog.getByLabel("În contul").selectOption({ label: "ING Firma (1970.00 RON)" });
    await dialog.getByText("Alege două conturi diferite pentru transfer.").waitFor();
    await dialog.getByLabel("În contul").selectOption({ label: "Casa Depozit (150.00 RON)" });
    await dialog.getByLabel("Sumă").fill("100");
    await dialog.getByRole("button", { name: "Transferă" }).click();
    await page.getByText("Transfer înregistrat.").waitFor();
    await account("ING Firma").getByText("1870.00 RON").waitFor();
    await account("Casa Depozit").getByText("250.00 RON").waitFor();
  });

  it("imports a CSV statement: the invoice's own payment is matched at once, another is matched by hand and an outgoing one ignored", async () => {
    const { page } = session;
    const fct42 = await serviceInvoice(2);
    const rest = (Number(fct42.total) - Number(fct42.paid_amount)).toFixed(2);
    const csv = [
      "Data;Suma;Moneda;Contrapartida;Descriere",
      `18.12.2026;${rest.replace(".", ",")};RON;Beta Servicii SRL;Plata factura FCT-0042`,
      "17.12.2026;250,00;RON;Alfa Distribution SRL;Avans lucrari",
      "16.12.2026;-35,50;RON;Enel Energie;Factura energie",
    ].join("\r\n");

    await openSignedIn(page, "/plati/banca", "Tranzacții bancare");
    const open = page.getByRole("button", { name: "Import extras" }).first();
    await waitForHydration(open);
    const dialog = page.getByRole("dialog", { name: "Import extras de cont" });
    await open.click();
    await dialog.waitFor();
    await dialog.getByLabel("Cont de casă / bancă").selectOption({ label: "BCR principal (bank · …0001)" });
    await dialog.getByLabel("Fișier extras").setInputFiles({ name: "extras-bcr.csv", mimeType: "text/csv", buffer: Buffer.from(csv, "utf8") });
    await dialog.getByRole("button", { name: "Importă" }).click();
    await page.getByText("Import: 3 tranzacții noi din 3, 1 potrivite automat cu facturi.").waitFor();

    const rows = page.getByTestId("bank-transaction");
    const row = (text: string) => rows.filter({ hasText: text });
    await expect(row("FCT-0042").innerText()).resolves.toContain("Asociată");
    await expect(row("Enel").getByRole("button", { name: "Asociază cu factură" }).count()).resolves.toBe(0);
    await row("Enel").getByRole("button", { name: "Ignoră tranzacția" }).click();
    await row("Enel").getByText("Ignorată").waitFor();

    await row("Avans").getByRole("button", { name: "Asociază cu factură" }).click();
    const pick = page.getByLabel("Factura");
    await pick.waitFor();
    const offered = await pick.locator("option").allInnerTexts();
    expect(offered).toEqual(["— Alege factura —", expect.stringMatching(/^FCT-0041 · Alfa Distribution SRL · \d+\.\d{2} RON$/)]);
    await pick.selectOption({ index: 1 });
    await page.getByRole("button", { name: "Creează încasarea" }).click();
    await page.getByText("Încasare creată și asociată cu factura.").waitFor();
    await row("Avans").getByText("Asociată").waitFor();

    await page.getByLabel("Stare").selectOption("new");
    await page.getByText("Nicio tranzacție cu acest filtru. Apasă").waitFor();
  });
});

describe.skipIf(!standinUrl)("the integrations page", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("connects ANAF through the authorisation round trip and imports products from a CSV file", async () => {
    const { page } = session;
    await openSignedIn(page, "/setari/integrari", "SPV & Bancă");
    const anaf = page.getByTestId("anaf-card");
    await anaf.getByText("Conectat (mediu test)").waitFor();
    const disconnect = anaf.getByRole("button", { name: "Deconectează" });
    await waitForHydration(disconnect);
    await disconnect.click();
    await anaf.getByText("Neconectat").waitFor();
    await page.getByText("Integrare ANAF dezactivată.").waitFor();

    await anaf.getByRole("button", { name: "Conectează cu certificatul ANAF" }).click();
    await page.getByText("Conectat cu succes la ANAF e-Factura!").waitFor();
    await page.getByTestId("anaf-card").getByText("Conectat (mediu test)").waitFor();
    await page.waitForURL((url) => !url.search.includes("ok=anaf"));
    expect(addressOf(page)).toBe("/setari/integrari");

    const importRow = page.getByRole("button", { name: "Importă" });
    const dialog = page.getByRole("dialog", { name: "Import din fișier CSV" });
    await waitForHydration(importRow);
    await importRow.click();
    await dialog.waitFor();
    await dialog.getByText("cod, nume, um, pret_vanzare, pret_achizitie, tva").waitFor();
    await dialog.getByLabel("Fișier CSV").setInputFiles({
      name: "produse.csv",
      mimeType: "text/csv",
      buffer: Buffer.from("cod,nume,um,pret_vanzare,pret_achizitie,tva\nADZ-25,Adeziv gresie 25kg,sac,45.50,30,21\nCIM-40,Ciment Portland 40kg,buc,33,25,21\n,,buc,1,1,21\n"),
    });
    await dialog.getByText("produse.csv").waitFor();
    await dialog.getByRole("button", { name: "Importă" }).click();
    await page.getByText("Import finalizat: 1 create, 1 actualizate.").waitFor();
    await expect(dialog.getByTestId("csv-import-result").innerText()).resolves.toMatch(/Create: 1[\s\S]*Actualizate: 1[\s\S]*Erori: 1[\s\S]*Rândul 4: lipsește numele\./);
  });
});
