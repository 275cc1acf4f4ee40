import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, inject, it } from "vitest";
import { REPO_ROOT } from "./support/servers";
import { DEMO_OWNER, useSignedInBrowser } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Reads the service's own record of what was issued, outside the browser. */
async function serviceGet(path: string): Promise<any> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = await login.json();
  const answer = await fetch(`${standinUrl}${path}`, { headers: { Authorization: `Bearer ${access_token}`, Accept: "application/json" } });
  return answer.json();
}

function localDateAfter(days: number): string {
  const now = new Date();
  const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

describe.skipIf(!standinUrl)("issuing an invoice in the sales document form", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("issues an invoice with a product line, a typed line and a document discount, with the totals the form showed", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/facturi`);
    await page.getByTestId("invoice-row").first().waitFor();
    await page.getByRole("button", { name: "Adaugă factură" }).click();
    await expect.poll(() => page.getByLabel("Număr").inputValue()).toBe("0043");

    await page.getByPlaceholder("Cauta dupa denumire sau cui").fill("beta");
    await page.getByRole("option", { name: /Beta Servicii SRL/ }).click();
    // No payment term of its own: the company's 30 days.
    await expect.poll(() => page.getByLabel("Scadență").inputValue()).toBe(localDateAfter(30));

    await page.getByLabel("Articol rândul 1").fill("BCA");
    await page.getByRole("listbox", { name: "Sugestii articole" }).getByRole("option", { name: /Bloc BCA/ }).last().click();
    await expect.poll(() => page.getByLabel("Preț rândul 1").inputValue()).toBe("11.5");
    await page.getByLabel("TVA rândul 1").selectOption("9");
    await page.getByLabel("Cantitate rândul 1").fill("");
    await page.getByLabel("Preț rândul 1").focus();
    // An emptied quantity shows the 1 that will be issued.
    await expect.poll(() => page.getByLabel("Cantitate rândul 1").inputValue()).toBe("1");
    await expect.poll(() => page.getByTestId("line-total-1").innerText()).toBe("12,54");

    await page.getByRole("button", { name: "Articole" }).click();
    await page.getByLabel("Articol rândul 2").fill("Consultanță tehnică");
    await page.getByLabel("Cantitate rândul 2").fill("2");
    await page.getByLabel("Preț rândul 2").fill("100");

    await page.getByRole("button", { name: "Discount, taxe" }).click();
    await page.getByRole("menuitem", { name: "Discount" }).click();
    const dialog = page.getByRole("dialog", { name: "Discount" });
    await dialog.getByRole("radio", { name: "Factura" }).click();
    await dialog.getByLabel("Valoare").fill("10");
    await dialog.getByRole("button", { name: "Adaug Discount" }).click();

    const totals = page.getByRole("group", { name: "Totaluri" });
    // Nets 11.50 at 9 % and 200 at 21 %; the 10 off is spread 0.54 / 9.46.
    await expect.poll(() => totals.innerText()).toMatch(/Total fără TVA:\s*211,50 Lei[\s\S]*TVA:\s*41,00 Lei[\s\S]*Total discounturi:\s*-10,00 Lei[\s\S]*Total:\s*242,50 Lei/);

    const dir = resolve(REPO_ROOT, "build/screenshots");
    mkdirSync(dir, { recursive: true });
    await page.screenshot({ path: resolve(dir, "invoice-form-filled-1400x900.png"), fullPage: true });
    await page.getByRole("button", { name: "Salvează" }).first().click();
    await page.getByText("Factură FCT-0043 emisă.").waitFor();

    const stored = await serviceGet("/facturi/100");
    expect(stored).toMatchObject({
      document_number: "FCT-0043",
      client_name: "Beta Servicii SRL",
      due_date: localDateAfter(30),
      discount_amount: "10.00",
      vat_total: "41.00",
      total: "242.50",
    });
    expect(stored.items.map((i: { name: string; quantity: number }) => [i.name, i.quantity])).toEqual([
      ["Bloc BCA 60x25x20", 1],
      ["Consultanță tehnică", 2],
    ]);
  });

  it("previews the issued invoice in a frame whose scripts never run", async () => {
    const { page } = session;
    await page.getByRole("button", { name: "Acțiuni FCT-0043" }).click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Vizualizare" }).click();
    const preview = page.getByRole("dialog", { name: "Vizualizare factură FCT-0043" });
    const frame = preview.locator("iframe");
    await frame.waitFor();
    const sandbox = await frame.getAttribute("sandbox");
    expect(sandbox).not.toBeNull();
    expect(sandbox).not.toContain("allow-scripts");
    const body = page.frameLocator('iframe[title="Factura FCT-0043"]').locator("body");
    await body.getByText("FACTURĂ FCT-0043").waitFor();
    await expect(body.getAttribute("data-script-ran")).resolves.toBeNull();
    const dir = resolve(REPO_ROOT, "build/screenshots");
    mkdirSync(dir, { recursive: true });
    await page.screenshot({ path: resolve(dir, "invoice-preview-1400x900.png") });
    await preview.getByRole("button", { name: "Schimbă model factură" }).click();
    await page.getByRole("dialog", { name: "Personalizare factură" }).waitFor();
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/setari/facturare" && url.search === "");
  });
});

describe.skipIf(!standinUrl)("numbering series on the invoicing settings page", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("adds an offer series and shows it as the kind's next number", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/setari/facturare`);
    await page.getByRole("heading", { level: 1, name: "Facturare & documente" }).waitFor();
    await page.getByText("Următorul: FCT-0043").waitFor();
    await expect(page.getByText("Implicit: OF-2026-0001 (neconfigurat)").isVisible()).resolves.toBe(true);

    await page.getByRole("button", { name: "Editează toate seriile" }).click();
    const dialog = page.getByRole("dialog", { name: "Serii de numerotare documente" });
    const offers = dialog.getByRole("region", { name: "Ofertă" });
    await offers.getByLabel("Cod serie nouă").fill("OF-2027");
    await offers.getByLabel("Prefix serie nouă").fill("X");
    await offers.getByRole("button", { name: "Adaugă serie" }).click();
    await page.getByText("Serie adăugată.").waitFor();
    await offers.getByLabel("Cod OF-2027").waitFor();
    await dialog.getByRole("button", { name: "Gata" }).click();
    await page.getByText("Următorul: X-OF-2027-0001").waitFor();
    const dir = resolve(REPO_ROOT, "build/screenshots");
    mkdirSync(dir, { recursive: true });
    await page.screenshot({ path: resolve(dir, "invoicing-settings-1400x900.png"), fullPage: true });
    await expect(page.getByRole("button", { name: "Serie: OF-2027" }).isVisible()).resolves.toBe(true);
  });
});
