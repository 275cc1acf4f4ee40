import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { presetPeriod } from "@/lib/reports/report-rules";
import { useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const now = new Date();
const mm = String(now.getMonth() + 1).padStart(2, "0");

/** Opens a page and waits until its first control is hydrated (the company is known by then). */
async function open(page: Page, path: string, ready: (page: Page) => ReturnType<Page["getByRole"]>): Promise<void> {
  await page.goto(`${baseUrl}${path}`);
  await waitForHydration(ready(page));
}

describe.skipIf(!standinUrl)("fixed assets, the inventory register and leasing", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("adds an asset, runs the month's depreciation, revalues it and schedules a leasing contract", async () => {
    const { page } = session;
    await open(page, "/contabilitate/active", (p) => p.getByRole("button", { name: "Mijloc fix nou" }));
    await page.getByRole("button", { name: "Mijloc fix nou" }).click();
    const form = page.getByRole("form", { name: "Mijloc fix nou" });
    await form.getByPlaceholder("MF-0001").fill("MF-0100");
    await form.getByLabel("Denumire *").fill("Laptop proiectare");
    await expect(form.getByRole("button", { name: "Adaugă" }).isDisabled()).resolves.toBe(true);
    await form.getByLabel("Valoare achiziție (RON) *").fill("3600");
    await form.getByLabel("Durată (luni)").fill("36");
    await form.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText("Mijloc fix adăugat.").waitFor();
    const row = page.getByTestId("asset-row").filter({ hasText: "MF-0100" });
    await expect(row.innerText()).resolves.toContain("100,00");

    await page.getByRole("button", { name: "Amortizează luna" }).click();
    await page.getByText(new RegExp(`^Amortizare ${now.getFullYear()}-${mm}: 2 active, total 2100\\.00 RON\\.$`)).waitFor();
    await row.filter({ hasText: "3.500,00" }).waitFor();

    await open(page, "/contabilitate/registru-inventar", (p) => p.getByRole("button", { name: "Reevaluează MF-0100" }));
    await page.getByRole("button", { name: "Reevaluează MF-0100" }).click();
    await page.getByPlaceholder("Val. justă").fill("4000");
    await page.getByRole("button", { name: "OK" }).click();
    await page.getByText("Reevaluat. Diferență: 500.00 RON.").waitFor();
    await page.getByTestId("register-row").filter({ hasText: "MF-0100" }).getByText("(reev.)").waitFor();

    await open(page, "/contabilitate/leasing", (p) => p.getByRole("button", { name: "Contract nou" }));
    await page.getByText("Niciun contract.").waitFor();
    await page.getByRole("button", { name: "Contract nou" }).click();
    await page.getByPlaceholder("Nr. contract").fill("LS-2026-01");
    await page.getByPlaceholder("Societate leasing").fill("Demo Leasing IFN");
    await expect(page.getByLabel("Luni").inputValue()).resolves.toBe("12");
    await page.getByPlaceholder("Valoare finanțată").fill("60000");
    await page.getByPlaceholder("Avans").fill("6000");
    await page.getByPlaceholder("Dobândă % / an").fill("8");
    await page.getByRole("button", { name: "Salvează + generează grafic" }).click();
    await page.getByText("Contract + grafic create.").waitFor();
    await page.getByRole("button", { name: /LS-2026-01 — Demo Leasing IFN/ }).click();
    await page.getByText(/^Dobândă totală: \d+\.\d{2} RON$/).waitFor();
    await expect(page.getByTestId("installment-row").count()).resolves.toBe(12);
    await expect(page.getByTestId("installment-row").first().innerText()).resolves.toMatch(/^1\s/);
  });
});

describe.skipIf(!standinUrl)("e-Transport declarations", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("drafts a declaration, submits it until ANAF's UIT arrives, and cancels another draft", async () => {
    const { page } = session;
    await open(page, "/etransport?from_invoice=41", (p) => p.getByRole("button", { name: "Declarație nouă" }));
    await expect(page.getByRole("form", { name: "Declarație nouă" }).count()).resolves.toBe(0);
    await page.getByRole("button", { name: "Declarație nouă" }).click();
    const form = page.getByRole("form", { name: "Declarație nouă" });
    await form.getByPlaceholder("B 123 ABC").pressSequentially("b 12 abc");
    await expect(form.getByPlaceholder("B 123 ABC").inputValue()).resolves.toBe("B 12 ABC");
    await expect(form.getByRole("button", { name: "Salvează (DRAFT)" }).isDisabled()).resolves.toBe(true);
    await form.getByLabel("Denumire produs linia 1").fill("Ciment Portland");
    await form.getByLabel("Kg linia 1").fill("1250.6");
    await form.getByRole("button", { name: "Salvează (DRAFT)" }).click();
    await page.getByText("Declarație ETR-0003 salvată (DRAFT).").waitFor();
    const row = page.getByTestId("etransport-row").filter({ hasText: "ETR-0003" });
    await expect(row.innerText()).resolves.toContain("1251 kg");

    await row.getByRole("button", { name: "Submit" }).click();
    await page.getByText(/^Declarația ETR-0003 a fost trimisă la ANAF/).waitFor();
    await row.getByText("În așteptare ANAF").waitFor();
    await expect(row.getByRole("button").count()).resolves.toBe(0);
    // The imitated ANAF answers a few seconds later; a fresh read shows the UIT.
    await expect
      .poll(
        async () => {
          await page.reload();
          const fresh = page.getByTestId("etransport-row").filter({ hasText: "ETR-0003" });
          await fresh.waitFor();
          return fresh.getByText("Trimis (UIT primit)").count();
        },
        { timeout: 20_000, interval: 1_500 },
      )
      .toBe(1);

    const draft = page.getByTestId("etransport-row").filter({ hasText: "ETR-0002" });
    await waitForHydration(draft.getByRole("button", { name: "Anulează" }));
    await draft.getByRole("button", { name: "Anulează" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Declarație anulată.").waitFor();
    await draft.getByText("Anulat").waitFor();
  });
});

describe.skipIf(!standinUrl)("reports and payment instruments", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("switches presets and shows every report tab", async () => {
    const { page } = session;
    await open(page, "/rapoarte", (p) => p.getByRole("tab", { name: "Sinteză vânzări" }));
    await page.getByRole("button", { name: "Anul trecut" }).click();
    const lastYear = presetPeriod("last_year");
    await expect(page.getByLabel("De la").inputValue()).resolves.toBe(lastYear.from);
    await page.getByRole("button", { name: "Anul curent" }).click();
    await expect(page.getByLabel("De la").inputValue()).resolves.toBe(presetPeriod("year").from);
    const tabs: Array<[string, string | RegExp]> = [
      ["Sinteză vânzări", "Factură medie"],
      ["Creanțe (aging)", "FCT-0009"],
      ["TVA colectată", "21,00%"],
      ["Top clienți", "Alfa Distribution SRL"],
      ["Top produse", "Ciment Portland 40kg"],
      ["Pâlnie oferte", "Convertite → factură"],
      ["Curse nefacturate", "CRS-0031"],
      ["Facturi netrimise e-Factura", "FCT-0041"],
      ["Transporturi fără UIT", "ETR-0002"],
      ["Profit pe vehicul", "B 303 DMC"],
      ["Sold clienți", "Beta Servicii SRL"],
    ];
    for (const [tab, text] of tabs) {
      await page.getByRole("tab", { name: tab }).click();
      await page.getByText(text).first().waitFor();
      const dated = ["Sinteză vânzări", "TVA colectată", "Top clienți", "Top produse", "Pâlnie oferte"].includes(tab);
      await expect(page.getByTestId("report-period").count()).resolves.toBe(dated ? 1 : 0);
    }
    // The period chosen before is kept when a dated report comes back.
    await page.getByRole("tab", { name: "Sinteză vânzări" }).click();
    await expect(page.getByRole("button", { name: "Anul curent" }).getAttribute("aria-pressed")).resolves.toBe("true");
  });

  it("adds a payment instrument, changes its status and deletes it", async () => {
    const { page } = session;
    await open(page, "/plati/instrumente", (p) => p.getByRole("button", { name: "Adaugă" }));
    await page.getByTestId("instrument-row").first().waitFor();
    await page.getByRole("button", { name: "Adaugă" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Seria/numărul e obligatoriu.").waitFor();
    await dialog.getByLabel("Serie / Număr").fill("CEC 777");
    await dialog.getByLabel("Sumă").fill("1500");
    await dialog.getByLabel("Monedă").fill("eurx");
    await expect(dialog.getByLabel("Monedă").inputValue()).resolves.toBe("EUR");
    await dialog.getByLabel("Scadența").fill("2030-01-15");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Instrument adăugat.").waitFor();
    const row = page.getByTestId("instrument-row").filter({ hasText: "CEC 777" });
    await expect(row.innerText()).resolves.toContain("1.500,00 EUR");
    await expect(row.innerText()).resolves.toContain("15.01.2030");

    await row.getByLabel("Status CEC 777").selectOption("refused");
    await page.getByText("Status actualizat.").waitFor();
    // The toast comes with the change's answer; the list shows the new status once it is read again.
    await expect.poll(() => row.getByLabel("Status CEC 777").inputValue()).toBe("refused");
    await page.getByRole("button", { name: "Emise" }).click();
    await expect.poll(() => page.getByTestId("instrument-row").filter({ hasText: "CEC 777" }).count()).toBe(0);
    await page.getByRole("button", { name: "Toate" }).click();
    await row.getByRole("button", { name: "Șterge CEC 777" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Șters.").waitFor();
    await expect.poll(() => page.getByTestId("instrument-row").filter({ hasText: "CEC 777" }).count()).toBe(0);
  });
});
