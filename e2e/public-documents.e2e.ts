import { readFileSync } from "node:fs";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { routeFakeCardProvider } from "./support/fake-card-provider";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function allowClipboard(page: Page) {
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: baseUrl });
}

const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

describe.skipIf(!standinUrl)("the public invoice page, without signing in", () => {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("shows the invoice, saves its PDF, copies the transfer details and takes a card payment", async () => {
    const page = session!.page;
    await allowClipboard(page);
    await routeFakeCardProvider(page);
    await page.goto(`${baseUrl}/factura/demo-public-2`);
    await page.getByRole("heading", { name: "Factura FCT-0042" }).waitFor();
    await page.getByText("De plată", { exact: true }).first().waitFor();
    await expect(page.getByTestId("public-invoice-line").allInnerTexts()).resolves.toEqual([
      expect.stringMatching(/Bloc BCA 60x25x20[\s\S]*100\.00 buc[\s\S]*11\.50 RON[\s\S]*21%[\s\S]*1150\.00 RON/),
      expect.stringMatching(/Transport marfă[\s\S]*35\.00 km[\s\S]*4\.20 RON/),
    ]);
    const totals = await page.getByTestId("public-invoice-totals").innerText();
    expect(totals).toMatch(/Plătit:\s*500\.00 RON/);
    const due = /De plată:\s*(\d+\.\d{2}) RON/.exec(totals)![1];

    const pdfButton = page.getByRole("button", { name: "Descarcă PDF" });
    await waitForHydration(pdfButton);
    const [download] = await Promise.all([page.waitForEvent("download"), pdfButton.click()]);
    expect(download.suggestedFilename()).toBe("Factura_FCT-0042.pdf");
    expect(readFileSync(await download.path(), "latin1").startsWith("%PDF")).toBe(true);

    await page.getByRole("button", { name: "Copiază Sumă" }).click();
    await page.getByRole("button", { name: "Copiază Sumă" }).getByLabel("Copiat").waitFor();
    await expect(clipboard(page)).resolves.toBe(due);
    await page.getByRole("button", { name: "Copiază Descriere OP" }).click();
    await expect.poll(() => clipboard(page)).toBe("Factura FCT-0042");
    await page.getByRole("button", { name: /RO49RNCB0082044187360001/ }).click();
    await expect.poll(() => clipboard(page)).toBe("RO49RNCB0082044187360001");

    await page.getByRole("button", { name: `Plătește ${due} RON` }).click();
    await page.getByTestId("fake-card-field").waitFor();
    const submit = page.getByRole("button", { name: `Plătește ${due} RON` });
    await expect.poll(() => submit.isEnabled()).toBe(true);
    await submit.click();
    await page.getByText("Plată finalizată cu succes. Mulțumim!").waitFor();
    await page.getByText("Plătită", { exact: true }).waitFor();
    await expect(page.getByText("Plată prin transfer bancar").count()).resolves.toBe(0);
    await expect(page.evaluate(() => (window as unknown as { __fakeCardProvider: { account: string; confirmed: number } }).__fakeCardProvider)).resolves.toMatchObject({
      account: "acct_demo1standin",
      confirmed: 1,
    });
  });

  it("says an unknown link is invalid", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/factura/nu-exista`);
    await page.getByText("Link invalid sau factură nu mai e accesibilă.").waitFor();
  });
});

async function issueDocument(page: Page, addLabel: string, item: string) {
  const add = page.getByRole("button", { name: addLabel });
  await waitForHydration(add);
  const customer = page.getByPlaceholder("Cauta dupa denumire sau cui");
  await add.click();
  await customer.waitFor();
  await customer.fill("Alfa");
  await page.getByRole("option", { name: /Alfa Distribution/ }).click();
  await page.getByLabel("Articol rândul 1").fill(item);
  await page.getByLabel("Preț rândul 1").fill("250");
  await page.getByRole("button", { name: "Salvează" }).first().click();
}

async function convertFromMenu(page: Page, number: string, entry: string, question: string) {
  await page.getByRole("button", { name: `Acțiuni ${number}` }).click();
  await page.getByRole("menuitem", { name: entry }).click();
  await page.getByText(question).waitFor();
  await page.getByRole("button", { name: "Confirmă" }).click();
}

describe.skipIf(!standinUrl)("proformas and delivery notes", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("issues a proforma, opens its public link, converts it into an invoice listed on /facturi, and shows it converted", async () => {
    const { page } = session;
    await allowClipboard(page);
    await page.goto(`${baseUrl}/proforme`);
    await waitForSignedInPage(page);
    await page.getByRole("heading", { level: 1, name: "Proforme" }).waitFor();
    await issueDocument(page, "Adaugă proformă", "Proiect tehnic");
    await page.getByText("Proformă PRF-0008 emisă.").waitFor();
    const row = page.getByTestId("sales-document-row").filter({ hasText: "PRF-0008" });
    await expect(row.innerText()).resolves.toMatch(/250\.00 RON[\s\S]*52\.50 RON[\s\S]*302\.50 RON[\s\S]*Alfa Distribution SRL[\s\S]*Trimisă/);

    await page.getByRole("button", { name: "Acțiuni PRF-0008" }).click();
    await page.getByRole("menuitem", { name: "Copiază link public" }).click();
    await page.getByText("Link public copiat în clipboard.").waitFor();
    const link = await clipboard(page);
    expect(link).toMatch(new RegExp(`^${baseUrl}/factura/[0-9a-f]+$`));
    const visitor = await page.context().newPage();
    await visitor.goto(link);
    await visitor.getByRole("heading", { name: "Factura PRF-0008" }).waitFor();
    await visitor.close();

    await convertFromMenu(page, "PRF-0008", "Convertește proforma în factură", "Convertești proforma PRF-0008 în factură?");
    await page.getByText("Factură FCT-0043 creată din proformă.").waitFor();
    await page.waitForURL(/\/facturi\/?$/);
    await page.getByTestId("invoice-row").filter({ hasText: "FCT-0043" }).waitFor();

    await page.goto(`${baseUrl}/proforme`);
    await row.getByText("Convertită").waitFor();
    await page.getByRole("button", { name: "Acțiuni PRF-0008" }).click();
    await page.getByRole("menuitem", { name: "Copiază link public" }).waitFor();
    await expect(page.getByRole("menuitem", { name: "Convertește proforma în factură" }).count()).resolves.toBe(0);
    await page.keyboard.press("Escape");
  });

  it("issues a delivery note and converts it", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/avize`);
    await waitForSignedInPage(page);
    await page.getByRole("heading", { level: 1, name: "Avize" }).waitFor();
    await issueDocument(page, "Adaugă aviz", "Paleți lemn");
    const issued = page.getByText(/^Aviz AVZ-\d+ emis\.$/);
    await issued.waitFor();
    const number = /AVZ-\d+/.exec(await issued.innerText())![0];
    await convertFromMenu(page, number, "Convertește avizul în factură", `Convertești avizul ${number} în factură?`);
    await page.getByText(/^Factură FCT-\d+ creată din aviz\.$/).waitFor();
    await page.waitForURL(/\/facturi\/?$/);
    await page.goto(`${baseUrl}/avize`);
    await page.getByTestId("sales-document-row").filter({ hasText: number }).getByText("Convertit", { exact: true }).waitFor();
  });
});
