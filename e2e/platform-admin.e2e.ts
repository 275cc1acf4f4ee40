import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { DEMO_OWNER, useSignedInBrowser, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };

async function open(page: Page, path: string) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
}

const toast = (page: Page, text: string) => page.getByText(text, { exact: true }).first().waitFor();

async function confirm(page: Page) {
  await page.getByRole("dialog", { name: "Confirmare" }).getByRole("button", { name: "Confirmă" }).click();
}

describe.skipIf(!standinUrl)("the platform back office against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!, OPERATOR);

  it("creates a tenant from the lookup, adds its users, marks, deactivates and deletes it", async () => {
    const { page } = session;
    await open(page, "/admin/tenants");
    await page.getByRole("row", { name: "Demo Construct SRL" }).waitFor();
    await page.getByRole("button", { name: "Tenant nou" }).click();
    const form = page.getByRole("dialog", { name: "Tenant nou" });
    await form.getByLabel("CUI *").fill("16000003");
    await form.getByRole("button", { name: "Caută" }).click();
    await toast(page, "Date completate din ANAF.");
    await expect(form.getByLabel("Nume firmă *").inputValue()).resolves.toBe("NOUA FIRMĂ DEMO SRL");
    await form.getByRole("button", { name: "Salvează" }).click();
    await toast(page, "Tenant creat.");
    const row = page.getByRole("row", { name: "NOUA FIRMĂ DEMO SRL" });
    await row.waitFor();

    await row.getByRole("button", { name: "Useri NOUA FIRMĂ DEMO SRL" }).click();
    const users = page.getByRole("dialog", { name: "NOUA FIRMĂ DEMO SRL — useri" });
    await users.getByText("Niciun user asociat.").waitFor();
    await users.getByRole("button", { name: "Adaugă user" }).click();
    await users.getByLabel("Email *").fill("invitat@noua.ro");
    await users.getByRole("button", { name: "Trimite invitație" }).click();
    await toast(page, "User invitat — email cu link de setare parolă trimis.");
    await users.getByRole("row", { name: "invitat@noua.ro" }).waitFor();

    await users.getByRole("button", { name: "Adaugă user" }).click();
    await users.getByLabel("Email *").fill("contabil@noua.ro");
    await users.getByLabel("Setez parola acum").check();
    await users.getByLabel("Parolă (min 8 caractere)").fill("Parola-2026");
    await users.getByRole("button", { name: "Creează user" }).click();
    await toast(page, "User adăugat cu parolă setată direct.");
    await users.getByRole("row", { name: "contabil@noua.ro" }).getByRole("button", { name: "Parolă nouă" }).click();
    const masked = page.getByLabel("Parolă nouă (min 8 caractere)");
    await expect(masked.getAttribute("type")).resolves.toBe("password");
    await masked.fill("Alta-Parola-1");
    await page.getByRole("button", { name: "Schimbă parola" }).click();
    await toast(page, "Parolă schimbată + sesiunile vechi invalidate.");

    // The box follows the service's answer, not the click.
    await users.getByRole("checkbox", { name: "Firma platformei" }).click();
    await toast(page, "Firmă marcată ca platformă — din ea se emit facturile către tenanți.");
    await page.keyboard.press("Escape");
    await users.waitFor({ state: "detached" });
    await row.getByText("Platformă", { exact: true }).waitFor();

    await row.getByRole("button", { name: "Dezactivează" }).click();
    await confirm(page);
    await toast(page, "Tenant dezactivat.");
    await row.getByText("Inactiv", { exact: true }).waitFor();

    await row.getByRole("button", { name: "Șterge definitiv" }).click();
    const prompt = page.getByRole("dialog", { name: "Confirmare" });
    await prompt.getByRole("textbox").fill("NOUA FIRMĂ DEMO SRL");
    await prompt.getByRole("button", { name: "OK" }).click();
    await toast(page, "Tenant șters definitiv.");
    await row.waitFor({ state: "detached" });
  });

  it("grants an administrator and makes him superuser", async () => {
    const { page } = session;
    await open(page, "/admin/administratori");
    await page.getByLabel("Email administrator").fill("  Ana.Popescu@demo.lom.ro ");
    await page.getByRole("button", { name: "Adaugă" }).click();
    await toast(page, "ana.popescu@demo.lom.ro este acum administrator platformă.");
    const ana = page.getByRole("listitem", { name: "ana.popescu@demo.lom.ro" });
    await ana.getByRole("button", { name: "Superuser" }).click();
    await confirm(page);
    await toast(page, "ana.popescu@demo.lom.ro este acum superuser.");
    await ana.getByText("superuser", { exact: true }).waitFor();
  });

  it("saves the SMS panel and sends a test SMS to a normalised number", async () => {
    const { page } = session;
    await open(page, "/admin/sms");
    const panel = page.getByRole("form", { name: "SMS platformă" });
    await panel.getByLabel("Sender (max 15)").fill("LOMTEST");
    await panel.getByLabel("Preț / SMS (taxat tenant)").fill("0.125");
    await panel.getByRole("button", { name: "Salvează" }).click();
    await toast(page, "Configurare salvată.");
    // The toast comes with the save's answer; the field shows the stored price once it is read again.
    await expect.poll(() => panel.getByLabel("Preț / SMS (taxat tenant)").inputValue()).toBe("0.13");
    const number = page.getByLabel("Număr de test");
    await number.fill("0722 123 456");
    await number.blur();
    await expect(number.inputValue()).resolves.toBe("+40722123456");
    await page.getByRole("button", { name: "Trimite test" }).click();
    await toast(page, "SMS de test trimis către +40722123456.");
  });

  it("requests a payment, resolves an alert and finds its own live session", async () => {
    const { page } = session;
    await open(page, "/admin/facturare");
    await page.getByRole("row", { name: "Demo Construct SRL" }).getByRole("button", { name: "Cere plata" }).click();
    await toast(page, "Încasat 13,00 RON.");

    await open(page, "/admin/alerts");
    const alert = page.getByRole("listitem", { name: "Credit SMS scăzut" });
    await alert.getByText("×5").waitFor();
    await alert.getByRole("button", { name: "Rezolvă" }).click();
    await toast(page, "Alertă rezolvată.");
    await alert.waitFor({ state: "detached" });

    await open(page, "/admin/stats");
    // The load's first beat may leave before the session is read back; returning to the tab beats again, signed in.
    await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    const sessions = page.getByRole("list", { name: "Sesiuni active" });
    // The page's own beat reaches the live list at the latest with the next 10-second refresh.
    const own = sessions.getByRole("listitem").filter({ hasText: "Operator Platformă · Demo Construct SRL" }).filter({ hasText: "/admin/stats" });
    await own.first().waitFor({ timeout: 30_000 });
    await page.getByLabel("Temperatură").getByText("indisp.").waitFor();
  });
});

describe.skipIf(!standinUrl)("the platform back office refuses a tenant user", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it.each([
    ["/admin/tenants", "Acces interzis. Această pagină e disponibilă doar pentru administratori platformă."],
    ["/admin/velmora", "Acces interzis. Disponibil doar pentru administratori platformă."],
    ["/admin/administratori", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/push", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/facturare", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/api", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/satelit", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/alerts", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
    ["/admin/stats", "Acces interzis. Pagină disponibilă doar pentru administratori platformă."],
  ])("%s shows its access-denied text", async (path, text) => {
    const { page } = session;
    await open(page, path);
    await page.getByText(text, { exact: true }).waitFor();
  });
});
