import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { addressOf, useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** The text a real PDF reader finds in the file. */
function pdfText(pdf: Buffer): string {
  const file = join(mkdtempSync(join(tmpdir(), "cmr-")), "cmr.pdf");
  writeFileSync(file, pdf);
  return execFileSync("pdftotext", ["-layout", file, "-"], { encoding: "utf8" });
}

async function open(page: Page, path: string, ready: (page: Page) => ReturnType<Page["getByRole"]>): Promise<void> {
  await page.goto(`${baseUrl}${path}`);
  await waitForHydration(ready(page));
}

describe.skipIf(!standinUrl)("transport office", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("settles a per-diem and an international mobility allowance, posts one and declares the other", async () => {
    const { page } = session;
    await open(page, "/transport/decontari", (p) => p.getByRole("button", { name: "Decont nou" }));
    const create = async (driver: string, days: string, rate: string, advance: string, country?: string) => {
      await page.getByRole("button", { name: "Decont nou" }).click();
      const form = page.getByRole("region", { name: "Decont nou" });
      await form.getByLabel("Șofer").selectOption({ label: driver });
      if (country) await form.getByLabel("Regim").selectOption("mobility");
      await form.getByLabel("Zile diurnă").fill(days);
      await form.getByLabel("Rată/zi").fill(rate);
      await form.getByLabel("Avans primit").fill(advance);
      if (country) {
        await form.getByLabel("Internațional (detașare)").check();
        await form.getByLabel("Țară").fill(country);
      }
      await form.getByRole("button", { name: "Salvează decont" }).click();
      await page.getByText("Decont creat.").last().waitFor();
    };
    await create("Dan Stoica", "3", "50", "100");
    await create("Vasile Marin", "5", "200", "1150", "DE");
    const domestic = page.getByTestId("settlement-card").filter({ hasText: "Dan Stoica" });
    const abroad = page.getByTestId("settlement-card").filter({ hasText: "Vasile Marin" });
    await domestic.getByText("Sold: 50.00").waitFor();
    await abroad.getByText("Sold: -150.00").waitFor();

    await domestic.getByRole("button", { name: "Contabilizează" }).click();
    await page.getByText("Decont contabilizat.").waitFor();
    await domestic.getByRole("button", { name: "Contabilizează" }).waitFor({ state: "detached" });

    await abroad.getByRole("button", { name: "Mobilitate" }).click();
    await abroad.getByText("Impozabil (→ D112): 250.00").waitFor();
    await abroad.getByText("Status: nedeclarată").waitFor();
    await abroad.getByRole("button", { name: "Marchează declarată" }).click();
    await page.getByText("Detașare marcată ca declarată.").waitFor();
    await abroad.getByText(/^Status: declarată \(IMI-/).waitFor();
    await expect(abroad.getByRole("button", { name: "Marchează declarată" }).count()).resolves.toBe(0);
  });

  it("moves the old register address, changes the horizon and buys a vignette and a toll", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/transport/conformitate`);
    await waitForHydration(page.getByRole("tab", { name: "Documente & taxe" }));
    expect(addressOf(page)).toBe("/transport/taxe-asigurari");
    const horizon = page.waitForRequest((r) => r.url().includes("/transport/conformitate") && !r.url().includes("expiring_days"));
    await page.getByRole("button", { name: "Toate" }).click();
    await horizon;
    const ninety = page.waitForRequest((r) => r.url().includes("/transport/conformitate?expiring_days=90"));
    await page.getByRole("button", { name: "Expiră în 90 zile" }).click();
    await ninety;

    await page.getByRole("tab", { name: "Cumpără vignetă / taxă" }).click();
    const vignettes = page.getByRole("region", { name: "Viniete" });
    await vignettes.getByText("Emitere automată.").waitFor();
    await vignettes.getByLabel("1. Durată").selectOption("7d");
    // A fleet vehicle from the list: its plate is sent and no plate box is left to type in.
    await vignettes.getByLabel("2. Vehicul").selectOption({ label: "B 101 LOM" });
    await expect(vignettes.getByLabel("Nr. înmatriculare").count()).resolves.toBe(0);
    await vignettes.getByRole("button", { name: "Plătește din contul LOM" }).click();
    await page.getByText("Vinietă emisă.").waitFor();
    const row = page.getByTestId("vignette-order-row").filter({ hasText: "B101LOM" });
    await row.getByText("Emisă").waitFor();
    await row.getByRole("link", { name: "PDF" }).waitFor();

    const tolls = page.getByRole("region", { name: "Alte vignete și taxe de drum" });
    await tolls.getByText(/^Demo — emitere simulată/).waitFor();
    await expect(tolls.getByRole("button", { name: /Bulgaria|România/ }).count()).resolves.toBe(0);
    await tolls.getByRole("button", { name: /Ungaria/ }).click();
    await tolls.getByLabel("Nr. înmatriculare").fill("B 202 LOM");
    await tolls.getByRole("button", { name: "Calculează prețul" }).click();
    await tolls.getByRole("button", { name: "Plătește și emite" }).click();
    await page.getByText(/^Emis: DEMO-HU-/).waitFor();
    const tollRow = page.getByTestId("toll-order-row").filter({ hasText: "Vignetă · 10 zile" });
    await tollRow.getByText("DEMO", { exact: true }).waitFor();
    await expect(page.getByTestId("toll-order-row").filter({ hasText: "DEMO-RO-" }).count()).resolves.toBe(0);

    // Both purchases are in the register, within its default 30-day horizon.
    await page.getByRole("tab", { name: "Documente & taxe" }).click();
    const bought = page.getByTestId("compliance-row").filter({ hasText: "Vignetă EU" });
    await bought.filter({ hasText: /BG-\d{4}-7\d+/ }).filter({ hasText: "Vehicul" }).getByText("7 zile").waitFor();
    await bought.filter({ hasText: /DEMO-HU-\d+/ }).getByText("10 zile").waitFor();
  });

  it("opens the card form for the company without a saved card", async () => {
    const { page } = session;
    await open(page, "/transport/taxe-asigurari", (p) => p.getByRole("button", { name: "Meniul utilizatorului" }));
    await page.getByRole("button", { name: "Meniul utilizatorului" }).click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    await page.getByRole("menu").waitFor({ state: "hidden" });
    await page.getByText("Agro Demo SRL", { exact: true }).first().waitFor();
    const tab = page.getByRole("tab", { name: "Cumpără vignetă / taxă" });
    await waitForHydration(tab);
    await tab.click();
    const vignettes = page.getByRole("region", { name: "Viniete" });
    await vignettes.getByLabel("1. Durată").selectOption("7d");
    await vignettes.getByLabel("Nr. înmatriculare").fill("CJ 10 AGR");
    await vignettes.getByRole("button", { name: "Plătește din contul LOM" }).click();
    // The provider's script cannot load here: the form's frame is as far as this goes.
    await page.getByText("Plătește cu cardul pentru a emite vinieta:").waitFor();
    await page.getByTestId("vignette-order-row").filter({ hasText: "În așteptarea plății" }).waitFor();
    await page.getByRole("button", { name: "Meniul utilizatorului" }).click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Demo Construct SRL" }).click();
    await page.getByRole("menu").waitFor({ state: "hidden" });
  });

  it("switches goods security on, adds a device and an event, downloads the dossier and reads the excursions", async () => {
    const { page } = session;
    await open(page, "/transport/securitate", (p) => p.getByRole("button", { name: "Activează Securitate marfă" }));
    const status = page.waitForResponse((r) => r.url().includes("/transport/modul/status") && r.request().method() === "GET");
    await page.getByRole("button", { name: "Activează Securitate marfă" }).click();
    await page.getByText("Securitate marfă activată.").waitFor();
    await status;
    await page.getByText("1 camere · 1 senzori ușă active").waitFor();

    await page.getByRole("button", { name: "Adaugă dispozitiv" }).click();
    const dialog = page.getByRole("dialog", { name: "Dispozitiv nou" });
    await dialog.getByLabel("Tip *").selectOption("door_sensor");
    await dialog.getByLabel("Etichetă").fill("Ușă laterală");
    await dialog.getByLabel("Serie").fill("DS-9");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Dispozitiv adăugat.").waitFor();
    await page.getByText("1 camere · 2 senzori ușă active").waitFor();

    await page.getByRole("button", { name: "Adaugă eveniment" }).click();
    const event = page.getByRole("dialog", { name: "Eveniment de securitate" });
    await event.getByLabel("Dispozitiv *").selectOption({ label: "Senzor deschidere ușă — Ușă laterală (DS-9)" });
    await event.getByLabel("Tip eveniment *").selectOption("tamper");
    await event.getByLabel("Notă / locație").fill("Sigiliu rupt");
    await event.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Eveniment adăugat.").waitFor();
    await page.getByTestId("security-event-row").filter({ hasText: "Sigiliu rupt" }).waitFor();

    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Generează dosar TAPA" }).click()]);
    expect(download.suggestedFilename()).toBe("Dosar_TAPA.pdf");
    expect(readFileSync((await download.path())!).subarray(0, 5).toString()).toBe("%PDF-");

    await open(page, "/transport/cold-chain", (p) => p.getByRole("button", { name: "Adaugă profil" }));
    const excursion = page.getByTestId("excursion-row").filter({ hasText: "B 303 LOM" });
    await excursion.getByText("-20…-16°C").waitFor();

    // The refrigerated trailer gets its own range; the report then counts it too.
    const vehicle = page.getByRole("combobox", { name: /^Vehicul/ });
    await vehicle.selectOption({ label: "B 505 LOM" });
    await page.getByLabel("Min °C").fill("-25");
    await page.getByRole("button", { name: "Adaugă profil" }).click();
    await page.getByText("Profil adăugat.").waitFor();
    await page.getByTestId("coldchain-profile").filter({ hasText: "B 505 LOM" }).getByText(/-25…-18°C/).waitFor();
    await expect(vehicle.inputValue()).resolves.toBe("");
    const trailer = page.getByTestId("excursion-row").filter({ hasText: "B 505 LOM" });
    await trailer.getByText("-25…-18°C").waitFor();
    await trailer.getByText("— / —").waitFor();
  });

  it("generates a CMR from a trip and prints the sheet alone", async () => {
    const { page } = session;
    await open(page, "/transport/cmr", (p) => p.getByRole("button", { name: "Generează din cursă" }));
    await page.getByText("Niciun CMR. Generează din cursă.").waitFor();
    await page.getByRole("button", { name: "Generează din cursă" }).click();
    const dialog = page.getByRole("dialog", { name: "Alege cursa pentru CMR" });
    await dialog.getByTestId("cmr-trip-option").filter({ hasText: "TR-2026-0005" }).getByRole("button", { name: "Generează" }).click();
    await page.getByText(/^CMR CMR-\d{4}-0001 generat\.$/).waitFor();
    const bar = page.getByTestId("cmr-print-bar");
    await bar.waitFor();
    await page.emulateMedia({ media: "print" });
    await bar.waitFor({ state: "hidden" });
    const pdf = await page.pdf();
    await page.emulateMedia({ media: "screen" });
    const text = pdfText(pdf);
    expect(text).toContain("SCRISOARE DE TRĂSURĂ INTERNAȚIONALĂ — CMR");
    for (const title of ["1. EXPEDITOR", "2. DESTINATAR", "16. TRANSPORTATOR", "25. VEHICUL / ȘOFER", "6-9. NATURA MĂRFII / COLETE / GREUTATE", "22. Semnătură expeditor"]) {
      expect(text).toContain(title);
    }
    // The sheet alone: neither the bar nor the list behind the overlay is printed.
    expect(text).not.toContain("Printează");
    expect(text).not.toContain("Generează din cursă");
    await bar.getByRole("button", { name: "Închide" }).click();
    await page.getByTestId("cmr-row").first().waitFor();
  });

  it("moves a return through two statuses and decides two approvals", async () => {
    const { page } = session;
    await open(page, "/transport/retururi", (p) => p.getByRole("button", { name: "Retur nou" }));
    await page.getByRole("button", { name: "Retur nou" }).click();
    const dialog = page.getByRole("dialog", { name: "Retur nou" });
    await dialog.getByLabel("Cod retur *").fill("RET-E2E-1");
    await dialog.getByLabel("Cursă (opțional)").selectOption({ label: "TR-2026-0005 · Brașov → Iași" });
    await dialog.getByLabel("Motiv").fill("refuzat la descărcare");
    await dialog.getByRole("button", { name: "Creează" }).click();
    await page.getByText("Retur creat.").waitFor();
    const row = page.getByTestId("return-row").filter({ hasText: "RET-E2E-1" });
    await expect.poll(() => row.locator("td").nth(1).textContent()).toBe("TR-2026-0005");
    for (const [value, label] of [
      ["approved", "Aprobat"],
      ["in_transit", "În retur"],
    ]) {
      await row.getByLabel("Schimbă stare RET-E2E-1").selectOption(value);
      await expect.poll(() => row.locator("td").nth(3).textContent()).toBe(label);
    }

    await open(page, "/transport/aprobari", (p) => p.getByRole("button", { name: "Toate" }));
    const subcontract = page.getByTestId("approval-card").filter({ hasText: "Subcontractare TR-2026-0002" });
    await subcontract.getByLabel("Motiv (opțional)").fill("Client strategic");
    await subcontract.getByRole("button", { name: "Aprobă" }).click();
    await page.getByText("Cerere aprobată.").waitFor();
    await subcontract.waitFor({ state: "detached" });
    const cancel = page.getByTestId("approval-card").filter({ hasText: "Clientul a anulat comanda" });
    await cancel.getByRole("button", { name: "Respinge" }).click();
    await page.getByText("Cerere respinsă.").waitFor();
    await page.getByRole("button", { name: "Aprobate" }).click();
    await page.getByTestId("approval-card").filter({ hasText: "Motiv decizie: Client strategic" }).waitFor();
    await page.getByRole("button", { name: "Respinse" }).click();
    await page.getByTestId("approval-card").filter({ hasText: "Clientul a anulat comanda" }).waitFor();
  });

  it("scans, marks alerts read, saves messy recipients and reads the dashboard over three periods", async () => {
    const { page } = session;
    await open(page, "/transport/notificari", (p) => p.getByRole("button", { name: "Scanează acum" }));
    await page.getByText("2 necitite").waitFor();
    await page.getByRole("button", { name: "Scanează acum" }).click();
    const scanned = page.getByText(/^Scanare gata: [1-9]\d* alerte noi\.$/);
    await scanned.waitFor();
    // The list is counted once the scan's alerts are drawn, which may come after the toast.
    const created = Number(/(\d+) alerte/.exec((await scanned.textContent()) ?? "")?.[1]);
    await page.getByText(`${2 + created} necitite`).waitFor();
    const first = page.getByTestId("transport-alert").filter({ has: page.getByRole("button", { name: "Citit", exact: true }) }).first();
    const before = await page.getByRole("button", { name: "Citit", exact: true }).count();
    await first.getByRole("button", { name: "Citit", exact: true }).click();
    await expect.poll(() => page.getByRole("button", { name: "Citit", exact: true }).count()).toBe(before - 1);
    await page.getByRole("button", { name: "Marchează tot citit" }).click();
    await page.getByRole("button", { name: "Citit", exact: true }).first().waitFor({ state: "detached" });

    await page.getByRole("main").getByRole("button", { name: "Setări", exact: true }).click();
    const emails = page.getByLabel("Destinatari email (separați prin virgulă)");
    await emails.fill(" sef@demo.ro ,, dispecer@demo.ro , ");
    await page.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Setări salvate.").waitFor();
    await expect.poll(() => emails.inputValue()).toBe("sef@demo.ro, dispecer@demo.ro");

    const six = page.waitForRequest((r) => r.url().includes("/transport/rapoarte/dashboard?months=6"));
    await page.goto(`${baseUrl}/transport/dashboard`);
    await six;
    await waitForHydration(page.getByRole("button", { name: "3 luni" }));
    for (const months of [3, 12]) {
      const asked = page.waitForRequest((r) => r.url().includes(`/transport/rapoarte/dashboard?months=${months}`));
      await page.getByRole("button", { name: `${months} luni` }).click();
      await asked;
      await page.getByText(`Indicatori operaționali și financiari — ultimele ${months} luni.`).waitFor();
    }
    await expect.poll(() => page.getByTestId("trend-month").count()).toBe(12);
    const loss = page.locator('[data-testid="trend-profit"][data-loss="true"]').first();
    await loss.waitFor();
    expect(await loss.getAttribute("class")).toContain("bg-red-500");
  });
});
