import { readFile } from "node:fs/promises";
import type { Locator, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { shortMonthLabel } from "@/lib/accounting/format";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const now = new Date();
const year = now.getFullYear();
const month = now.getMonth() + 1;
const mm = String(month).padStart(2, "0");

async function open(page: Page, path: string): Promise<void> {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
}

/** Saves the download a click starts; answers its suggested name and its text. */
async function download(page: Page, button: Locator): Promise<{ name: string; text: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  const path = await file.path();
  return { name: file.suggestedFilename(), text: await readFile(path!, "utf8") };
}

/** The root element's name of an XML text, or the parser's complaint. */
function xmlRoot(page: Page, text: string): Promise<string> {
  return page.evaluate((xml) => {
    const doc = new DOMParser().parseFromString(xml, "application/xml");
    const error = doc.getElementsByTagName("parsererror")[0];
    return error ? `not well-formed: ${error.textContent}` : doc.documentElement.localName;
  }, text);
}

describe.skipIf(!standinUrl)("the general ledger on the company with an empty chart", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("seeds the standard plan, posts a balanced entry and finds it in the journal and the trial balance", async () => {
    const { page } = session;
    await open(page, "/contabilitate");
    // The tabs show only once the session's company is known; the layout is settled by then.
    await waitForHydration(page.getByRole("tab", { name: "Plan conturi" }));
    const menuButton = page.getByRole("button", { name: "Meniul utilizatorului" });
    await waitForHydration(menuButton);
    await menuButton.click();
    await page.getByRole("menu").waitFor();
    await page.getByRole("menu").getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    // The toast may go with the remount of the layout under the new company; the side menu names it.
    await page.getByRole("menu").waitFor({ state: "hidden" });
    await page.getByText("Agro Demo SRL", { exact: true }).first().waitFor();

    const chartTab = page.getByRole("tab", { name: "Plan conturi" });
    await waitForHydration(chartTab);
    await chartTab.click();
    await page.getByText(/^Niciun cont configurat\./).waitFor();
    await page.getByRole("button", { name: "Inițializează plan conturi RO" }).click();
    await page.getByText(/^Plan conturi standard adăugat: \d+ conturi noi\.$/).waitFor();
    await page.getByTestId("account-row").filter({ hasText: "Casa în lei" }).waitFor();
    await expect(page.getByRole("button", { name: "Inițializează plan conturi RO" }).count()).resolves.toBe(0);
    await expect(page.getByTestId("account-row").filter({ has: page.getByText("51", { exact: true }) }).innerText()).resolves.toContain("• sintetic • standard");

    await page.getByRole("tab", { name: "Jurnal" }).click();
    await page.getByText("Niciun articol contabil în interval.").waitFor();
    await page.getByRole("button", { name: "Articol nou" }).click();
    const form = page.getByRole("form", { name: "Articol contabil nou" });
    await form.getByPlaceholder("ex: Recepție mărfuri din factura 1234").fill("Aport numerar asociat");
    await form.getByLabel("Cont linia 1").selectOption({ label: "5311 — Casa în lei" });
    await form.getByLabel("Debit linia 1").fill("250.5");
    await form.getByLabel("Cont linia 2").selectOption({ label: "1012 — Capital subscris vărsat" });
    await form.getByLabel("Credit linia 2").fill("250.49");
    await form.getByText("⚠ Nu e balansat").waitFor();
    await expect(form.getByRole("button", { name: "Înregistrează" }).isDisabled()).resolves.toBe(true);
    await form.getByLabel("Credit linia 2").fill("250.50");
    await form.getByText("✓ Balansat").waitFor();
    await form.getByRole("button", { name: "Înregistrează" }).click();
    await page.getByText("Articol contabil înregistrat.").waitFor();
    const row = page.getByTestId("journal-row");
    await row.first().waitFor();
    await expect(row.count()).resolves.toBe(1);
    const text = await row.first().innerText();
    expect(text).toContain("NC-0001");
    expect(text).toContain("5311 D 250,50");
    expect(text).toContain("1012 C 250,50");
    await expect(form.count()).resolves.toBe(0);

    await page.getByRole("tab", { name: "Balanță" }).click();
    await page.getByTestId("trial-row").filter({ hasText: "5311" }).waitFor();
    await expect(page.getByTestId("trial-total").innerText()).resolves.toMatch(/TOTAL\s+250,50\s+250,50\s+✓/);
  });
});

describe.skipIf(!standinUrl)("tax declarations and SAF-T files", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("generates the month's D300 and downloads it under its fixed name as well-formed XML; the D390 comes later", async () => {
    const { page } = session;
    await open(page, "/contabilitate/declaratii");
    await page.getByText(`Calendar obligații — ${year}-${mm}`).waitFor();
    const d300 = page.getByTestId("calendar-row").filter({ hasText: "D300" });
    await waitForHydration(d300.getByRole("button", { name: "Generează" }));
    await d300.getByRole("button", { name: "Generează" }).click();
    await page.getByText(`D300 generată pentru ${year}-${mm}.`).waitFor();
    const file = await download(page, page.getByRole("button", { name: `XML D300 ${year}-${mm}` }));
    expect(file.name).toBe(`D300_${year}_${mm}.xml`);
    await expect(xmlRoot(page, file.text)).resolves.toBe("declaratie300");

    await page.getByTestId("calendar-row").filter({ hasText: "D390" }).getByRole("button", { name: "Generează" }).click();
    await page.getByText(`D390 generată pentru ${year}-${mm}.`).waitFor();
    const d390 = page.getByTestId("declaration-row").filter({ hasText: `${year}-${mm}` }).filter({ hasText: "D390" });
    await d390.getByText("XML în curând").waitFor();
    await expect(page.getByTestId("calendar-row").filter({ hasText: "D112" }).getByRole("button").count()).resolves.toBe(0);
  });

  it("generates the SAF-T file and downloads it as SAF-T_{YYYY-MM}_baza.xml", async () => {
    const { page } = session;
    await open(page, "/contabilitate/saft");
    await page.getByText("Niciun export SAF-T generat.").waitFor();
    const generate = page.getByRole("button", { name: "Generează SAF-T" });
    await waitForHydration(generate);
    await generate.click();
    await page.getByText(/^SAF-T generat: \d+ conturi, \d+ avertismente\.$/).waitFor();
    const file = await download(page, page.getByRole("button", { name: `XML ${year}-${mm}` }));
    expect(file.name).toBe(`SAF-T_${year}-${mm}_baza.xml`);
    await expect(xmlRoot(page, file.text)).resolves.toBe("AuditFile");
    expect(file.text).toContain("<AuditFileVersion>2.4.9</AuditFileVersion>");
  });
});

describe.skipIf(!standinUrl)("the worksheets and the month-end closings", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("each worksheet shows the figures the service derives from the demo ledger", async () => {
    const { page } = session;
    const seen = async (path: string, ...texts: Array<string | RegExp>) => {
      await open(page, path);
      for (const t of texts) await page.getByText(t).first().waitFor();
    };
    await seen("/contabilitate/d300", "TVA colectată pe cote", "10.000", "1.195 lei");
    await seen("/contabilitate/jurnal-tva", "FCT-0041", "Pe cote: 21% (bază 10000.00, TVA 2100.00) · 11% (bază 2000.00, TVA 220.00)");
    const kind = page.getByLabel("Jurnal");
    await waitForHydration(kind);
    await kind.selectOption("purchases");
    await page.getByRole("heading", { level: 1, name: "Jurnal de cumpărări" }).waitFor();
    await page.getByText("FF-7781").waitFor();
    await seen("/contabilitate/impozit-profit", "12000 RON", "16%");
    await seen("/contabilitate/intrastat", "Total expedieri: 58495.50 RON", "73089098");
    await seen("/contabilitate/diferente-curs", "FCT-E-0007", "1.64 RON");
    await seen("/contabilitate/scadentar", "Alfa Distribution SRL", "Total: 9320.00 RON");
    await seen("/contabilitate/previziune-trezorerie", "9860.00 RON");
    await seen("/contabilitate/registru-casa", "2000.00", "Cheltuieli curierat (BF 331)");
    await seen("/contabilitate/situatii-financiare", "Total Activ", "Cont de profit și pierdere");
    await expect(page.getByText("Activ ≠ Pasiv — verificați înregistrările.").count()).resolves.toBe(0);

    await seen("/contabilitate/fisa-partener", "Alegeți un partener.");
    const partner = page.getByLabel("Partener");
    await waitForHydration(partner);
    await partner.selectOption({ label: "Alfa Distribution SRL" });
    await page.getByTestId("statement-row").filter({ hasText: "FCT-0041" }).waitFor();
    await page.getByText("Total / Sold").waitFor();
  });

  it("closes the month's VAT and shows the service's message", async () => {
    const { page } = session;
    await open(page, "/contabilitate/inchideri");
    const label = shortMonthLabel(year, month);
    const close = page.getByRole("button", { name: `Închide TVA ${label}` });
    await waitForHydration(close);
    await close.click();
    await page.getByText(`Închidere TVA ${mm}/${year}: TVA de plată 1195.00 lei (4423).`).waitFor();
    await page.getByRole("button", { name: `Închide venituri/cheltuieli ${label}` }).click();
    await page.getByText(`Închidere venituri/cheltuieli ${mm}/${year}: profit 10200.00 lei (121).`).waitFor();
  });
});
