import { readFileSync } from "node:fs";
import jsQR from "jsqr";
import { PNG } from "pngjs";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { addressOf, DEMO_OWNER, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function serviceGet(path: string): Promise<unknown> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = await login.json();
  return (await fetch(`${standinUrl}${path}`, { headers: { Authorization: `Bearer ${access_token}`, "X-Client-Type": "desktop" } })).json();
}

async function open(page: Page, path: string, heading: string | RegExp) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
}

async function click(page: Page, locator: ReturnType<Page["getByRole"]>) {
  await waitForHydration(locator);
  await locator.click();
}

describe.skipIf(!standinUrl)("settings pages against the stand-in", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("leads back to all settings from the account, team and roles pages", async () => {
    const { page } = session;
    for (const [path, heading] of [
      ["/setari/cont", "Cont & firmă"],
      ["/utilizatori", "Utilizatori"],
      ["/utilizatori/roluri", "Roluri & permisiuni"],
    ] as const) {
      await open(page, path, heading);
      await expect(page.getByRole("main").getByRole("link", { name: "Toate setările" }).getAttribute("href")).resolves.toMatch(/^\/setari\/?$/);
    }
  });

  it("switches the agriculture module into the menu, one feature at a time, and hides a menu section", async () => {
    const { page } = session;
    await open(page, "/setari/aplicatie", "Aplicație & module");
    const menu = page.getByRole("navigation", { name: "Meniu principal" });
    await expect(menu.getByRole("button", { name: "Agricultură" }).count()).resolves.toBe(0);
    await click(page, page.getByRole("switch", { name: "Agricultură (FMIS)" }));
    await page.getByText("Modul Agricultură activat.").waitFor();
    await menu.getByRole("button", { name: "Agricultură" }).waitFor();
    await click(page, page.getByRole("switch", { name: "Hărți GIS și cartografiere parcele" }));
    await page.getByRole("switch", { name: "Hărți GIS și cartografiere parcele", checked: true }).waitFor();
    expect(await serviceGet("/agricultura/modul/status")).toEqual({ enabled: true, features: { gis: true } });

    await menu.getByRole("button", { name: "Vânzări" }).waitFor();
    await page.getByRole("checkbox", { name: "Vânzări" }).uncheck();
    await menu.getByRole("button", { name: "Vânzări" }).waitFor({ state: "detached" });
    await expect(page.getByText("Aplicație (offline)").count()).resolves.toBe(0);
    await expect(page.getByText("Despre & actualizări").count()).resolves.toBe(0);
    await page.getByRole("checkbox", { name: "Vânzări" }).check();
  });

  it("sets the communication channel, sender, own SMTP server and the paid services, and SMS unlocks the reminders' SMS", async () => {
    const { page } = session;
    await open(page, "/setari/comunicare", "Comunicare");
    await click(page, page.getByRole("radio", { name: /Email \+ SMS/ }));
    await page.getByText("Preferință de trimitere salvată.").waitFor();
    const sender = page.getByLabel("Nume expeditor");
    await waitForHydration(sender);
    await sender.fill("  Brand Demo ");
    await page.getByRole("button", { name: "Salvează" }).first().click();
    await page.getByText("Brand expeditor salvat.").waitFor();

    await click(page, page.getByRole("button", { name: "Configurează" }));
    const smtp = page.getByRole("group", { name: "Configurare SMTP" });
    await smtp.getByLabel("Host *").fill("smtp.demo.ro");
    await smtp.getByLabel("Username *").fill("office");
    await smtp.getByLabel("Password *").fill("parola-app");
    await smtp.getByLabel("From email *").fill("office@demo.ro");
    await smtp.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("SMTP salvat.").waitFor();
    await page.getByText("Activ acum: serverul tău (office@demo.ro)").waitFor();
    await page.getByRole("button", { name: "Test", exact: true }).click();
    await page.getByText(/Conexiune reușită la smtp\.demo\.ro:587/).waitFor();
    await page.getByRole("button", { name: "Șterge", exact: true }).click();
    await page.getByRole("dialog").getByRole("button", { name: /Confirm|OK|Da/ }).click();
    await page.getByText("Config SMTP șters — emailurile vor merge din no-reply platformă.").waitFor();

    await page.getByRole("button", { name: "Activează" }).click();
    await page.getByText("Funcția SMS actualizată.").waitFor();
    const threshold = page.getByRole("spinbutton", { name: /Limită de auto-facturare/ });
    await threshold.fill("25");
    await threshold.locator("xpath=..").getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Limită actualizată.").waitFor();
    await page.getByRole("button", { name: "Încasează acum" }).click();
    await page.getByText("Încasat 0.60 RON. Factura SMS-0001.").waitFor();
    await page.getByRole("button", { name: "Istoric SMS trimise" }).click();
    await page.getByRole("cell", { name: "0.45 · 3 seg." }).waitFor();
    await page.getByRole("cell", { name: "Eșuat" }).waitFor();

    await page.getByRole("switch", { name: "Asistent AI activ" }).click();
    const model = page.getByLabel("Model folosit");
    await model.waitFor();
    await expect(model.locator("option").allInnerTexts()).resolves.toEqual(["Claude Sonnet — 360/1800 RON¢ per 1M (in/out)", "GPT-4o mini — 18/72 RON¢ per 1M (in/out)"]);
    await model.selectOption("gpt-4o-mini");
    await page.getByText("Model salvat.").waitFor();
    await page.getByRole("button", { name: "Claude Opus" }).click();
    await page.getByRole("button", { name: "Salvează accesul" }).click();
    await page.getByText("Acces modele salvat.").waitFor();
    await page.getByLabel("Model folosit").locator("option", { hasText: "Claude Opus" }).waitFor({ state: "attached" });

    // The reminders now offer SMS, and keep what was saved across a reload.
    await open(page, "/setari/facturare", "Facturare & documente");
    const invoices = page.getByRole("group", { name: "Facturi" });
    await click(page, invoices.getByRole("switch", { name: "Oprit" }));
    // The stored rule had SMS on; with the service on, the switch shows it and can be used.
    const sms = invoices.getByRole("switch", { name: "SMS", checked: true });
    await expect(sms.isEnabled()).resolves.toBe(true);
    await invoices.getByLabel("Zile înainte de scadență: zile").fill("3");
    await invoices.getByLabel("Zile înainte de scadență: zile").press("Enter");
    await invoices.getByLabel("Zile după scadență: zile").fill("7");
    await invoices.getByLabel("Zile după scadență: zile").press("Enter");
    await page.getByRole("button", { name: "Salvează", exact: true }).click();
    await page.getByText("Setări memento salvate.").waitFor();
    await open(page, "/setari/facturare", "Facturare & documente");
    const stored = page.getByRole("group", { name: "Facturi" });
    await stored.getByRole("switch", { name: "SMS", checked: true }).waitFor();
    await stored.getByText("7 z").waitFor();
    await stored.getByText("3 z").waitFor();
    const test = page.getByRole("group", { name: "Test memento" });
    await test.getByLabel("Destinatar test").fill("client@demo.ro");
    await test.getByRole("button", { name: "Trimite test" }).click();
    await page.getByText("Email de test trimis.").waitFor();
  });

  it("invites a member, changes the role through the prompt, removes them, and keeps roles with their permissions", async () => {
    const { page } = session;
    await open(page, "/utilizatori", "Utilizatori");
    await click(page, page.getByRole("button", { name: "Invită utilizator" }));
    const invite = page.getByRole("dialog", { name: "Invită utilizator" });
    await invite.getByLabel("Email *").fill(" Nou.Coleg@Demo.RO ");
    await invite.getByRole("button", { name: "Trimite invitație" }).click();
    // The e-mail field drops the blanks itself; the capitals stay in the toast and go lower-cased to the service.
    await page.getByText("Invitație trimisă către Nou.Coleg@Demo.RO. Email cu link de setare parolă.").waitFor();
    const row = page.getByRole("row").filter({ hasText: "nou.coleg@demo.ro" });
    await row.getByRole("button", { name: "Operator" }).click();
    const prompt = page.getByRole("dialog");
    await prompt.getByRole("textbox").fill("contabil");
    await prompt.getByRole("textbox").press("Enter");
    await page.getByText("Rol actualizat.").waitFor();
    await row.getByRole("button", { name: "Contabil" }).waitFor();
    await row.getByRole("button", { name: "Elimină nou.coleg@demo.ro" }).click();
    await page.getByRole("dialog").getByRole("button", { name: /Confirm|OK|Da/ }).click();
    await page.getByText("User eliminat din firmă.").waitFor();
    await row.waitFor({ state: "detached" });

    await open(page, "/utilizatori/roluri", "Roluri & permisiuni");
    await click(page, page.getByRole("button", { name: "Rol nou" }));
    let editor = page.getByRole("dialog", { name: "Rol nou" });
    await editor.getByLabel("Nume funcție *").fill("IT");
    await editor.getByRole("group", { name: "Facturi" }).getByRole("button", { name: "Selectează tot" }).click();
    await editor.getByText("3 permisiuni selectate").waitFor();
    await editor.getByRole("button", { name: "Creează rol" }).click();
    await page.getByText("Rol creat.").waitFor();
    await page.locator('[data-role="it"]').getByRole("button", { name: "Editează acces" }).click();
    editor = page.getByRole("dialog", { name: "Editează rol — IT" });
    await editor.getByText("3 permisiuni selectate").waitFor();
    await editor.getByRole("checkbox", { name: /facturi:delete/ }).uncheck();
    await editor.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Rol actualizat.").waitFor();
    await page.locator('[data-role="it"]').getByRole("button", { name: "Șterge IT" }).click();
    await page.getByRole("dialog").getByRole("button", { name: /Confirm|OK|Da/ }).click();
    await page.getByText("Rol șters.").waitFor();

    await page.locator('[data-role="admin"]').getByRole("button", { name: "Vezi accesul" }).click();
    const system = page.getByRole("dialog", { name: "Acces — Administrator" });
    await system.getByText("Rol de sistem (doar vizualizare).").waitFor();
    await expect(system.getByLabel("Nume funcție *").getAttribute("readonly")).resolves.not.toBeNull();
    await expect(system.getByRole("button", { name: "Salvează" }).count()).resolves.toBe(0);
    await system.getByRole("button", { name: "Închide" }).last().click();
    await system.waitFor({ state: "detached" });
  });

  it("checks and saves a portal slug, hands out its link and a QR that decodes to it, and serves the uploaded logo", async () => {
    const { page } = session;
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: baseUrl });
    await open(page, "/setari/portal-clienti", "Portal clienți");
    const slug = page.getByLabel("Slug portal");
    await waitForHydration(slug);
    await slug.fill("Firma Demo!");
    await expect(slug.inputValue()).resolves.toBe("firmademo");
    await page.getByText("Disponibil.").waitFor();
    const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");
    await page.getByLabel("Logo portal").setInputFiles({ name: "logo.png", mimeType: "image/png", buffer: png });
    await page.getByRole("button", { name: "Salvează modificările" }).click();
    await page.getByText("Setările portalului au fost salvate.").waitFor();
    const link = `${baseUrl}/p/firmademo`;
    await page.getByTestId("portal-link").getByText(link).waitFor();

    await page.getByRole("button", { name: "Copiază" }).click();
    await page.getByRole("button", { name: "Copiat" }).waitFor();
    await expect(page.evaluate(() => navigator.clipboard.readText())).resolves.toBe(link);

    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Descarcă QR" }).click()]);
    expect(download.suggestedFilename()).toBe("portal-firmademo.png");
    const image = PNG.sync.read(readFileSync(await download.path()));
    expect(image.width).toBe(240);
    expect(jsQR(new Uint8ClampedArray(image.data), image.width, image.height)?.data).toBe(link);

    const logo = page.getByRole("img", { name: "Logo" });
    await expect(logo.getAttribute("src")).resolves.toBe(`${standinUrl}/portal-public/branding/firmademo/logo`);
    await expect(logo.evaluate((img: HTMLImageElement) => img.decode().then(() => img.naturalWidth))).resolves.toBe(1);
  });

  it("forwards a bank return with its whole query, shows the nine cards, and the download page shows the routed manifest version", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/setari?code=x&state=y`);
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/setari/integrari");
    expect(addressOf(page)).toBe("/setari/integrari?code=x&state=y");
    await open(page, "/setari", "Setări");
    await expect(page.getByRole("main").getByRole("link").filter({ hasText: /./ }).count()).resolves.toBeGreaterThanOrEqual(9);
    for (const title of ["Cont & firmă", "Facturare & documente", "SPV & Bancă", "Comunicare", "Semnături & media", "Aplicație & module", "Portal client", "Echipă & acces", "Roluri & permisiuni"]) {
      await page.getByRole("main").getByRole("link", { name: new RegExp(title.replace(/[&]/g, "\\$&")) }).waitFor();
    }

    await page.route("**/desktop/latest.json", (route) => route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ version: "2.7.1" }) }));
    await open(page, "/descarca-aplicatia", "LOM, acum nativ pe desktop și mobil");
    await page.getByText("Versiune 2.7.1 · Windows 10/11 și macOS 12 sau mai nou · gratuit pentru clienții LOM").waitFor();
    await page.unroute("**/desktop/latest.json");
  });

  it("imports suppliers, opening balances and opening stock from real CSV files and lists the bad rows", async () => {
    const { page } = session;
    await open(page, "/setari/import-migrare", "Import de migrare");
    const file = page.getByLabel("Fișier CSV");
    const importButton = page.getByRole("button", { name: "Importă" });
    await waitForHydration(importButton);
    await file.setInputFiles({ name: "furnizori.csv", mimeType: "text/csv", buffer: Buffer.from("nume;cui;email\nLemn Nord SRL;RO16000099;office@lemn.ro\n;123;\n") });
    await importButton.click();
    await page.getByText("Import: 1 înregistrări, 1 erori.").waitFor();
    const result = page.getByTestId("import-result");
    await result.getByText("Erori: 1").waitFor();
    await result.getByText("Rândul 3: lipsește numele.").waitFor();

    await page.getByRole("radio", { name: "Solduri inițiale (balanță)" }).check();
    await file.setInputFiles({ name: "balanta.csv", mimeType: "text/csv", buffer: Buffer.from("cont,debit,credit\n5121,250,\n1012,,250\n") });
    await importButton.click();
    await page.getByText("Import: 2 înregistrări, 0 erori.").waitFor();

    await page.getByRole("radio", { name: "Stoc inițial" }).check();
    await file.setInputFiles({ name: "stoc.csv", mimeType: "text/csv", buffer: Buffer.from("cod,cantitate,pret\nCIM-40,5,25.70\n") });
    await expect(importButton.isDisabled()).resolves.toBe(true);
    await page.getByLabel("Gestiune destinație").selectOption({ label: "Magazin Centru" });
    await importButton.click();
    await page.getByText("Import: 1 înregistrări, 0 erori.").waitFor();
  });

  it("connects the webshop, imports, reviews a dry run that keeps the invoiced order, deletes and disconnects", async () => {
    const { page } = session;
    await open(page, "/setari/integrari", "SPV & Bancă");
    const card = page.getByTestId("velmora-card");
    await click(page, card.getByRole("button", { name: "Conectează" }));
    const form = card.getByRole("group", { name: "Conectare Velmora" });
    await form.getByLabel("URL magazin *").fill("https://shop.demo.ro");
    await form.getByLabel("Cheie API *").fill("cheie-1");
    await form.getByLabel("Webhook secret *").fill("secret-1");
    await form.getByRole("button", { name: "Conectează" }).click();
    await page.getByText("Magazin Velmora conectat.").waitFor();
    await card.getByText("https://shop.demo.ro · TVA 9%").waitFor();
    await card.getByRole("button", { name: "Importă comenzi neimportate" }).click();
    await page.getByText("2 comenzi importate din 5 verificate.").waitFor();
    await card.getByRole("button", { name: "Șterge importurile" }).click();
    const panel = page.getByRole("dialog", { name: "Confirmă ștergerea importurilor din magazin" });
    await panel.getByText("4 comenzi importate").waitFor();
    await panel.getByText(/Se păstrează 1 comenzi cu factură deja emisă .*: VM-1001\./).waitFor();
    await panel.getByRole("button", { name: "Șterge definitiv" }).click();
    await page.getByText("Șters: 4 comenzi, 1 facturi draft, 3 clienți.").waitFor();
    await card.getByRole("button", { name: "Deconectează" }).click();
    await page.getByText("Magazin Velmora deconectat.").waitFor();
    await card.getByText("Neconectat").waitFor();
  });
});
