import { readFile } from "node:fs/promises";
import { strToU8, unzipSync, zipSync } from "fflate";
import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { buildUbl } from "@/tools/erp-standin/routes/ubl";
import { DEMO_OWNER, useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function service(path: string, init: { method?: string; body?: unknown } = {}): Promise<Response> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = await login.json();
  return fetch(`${standinUrl}${path}`, {
    method: init.method ?? "GET",
    headers: { Authorization: `Bearer ${access_token}`, Accept: "application/json", ...(init.body ? { "Content-Type": "application/json" } : {}) },
    body: init.body ? JSON.stringify(init.body) : undefined,
  });
}

async function balance(product: string, warehouse: string): Promise<number> {
  const rows = (await (await service("/stoc/balante")).json()) as { product_code: string; warehouse_code: string; quantity: string }[];
  return Number(rows.find((r) => r.product_code === product && r.warehouse_code === warehouse)?.quantity ?? 0);
}

async function open(page: Page, path: string, heading: string) {
  await page.goto(`${baseUrl}${path}`);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
}

/** Width and height from a JPEG's start-of-frame segment. */
function jpegSize(bytes: Uint8Array): { width: number; height: number } {
  let i = 2;
  while (i < bytes.length) {
    const marker = bytes[i + 1];
    const length = (bytes[i + 2] << 8) | bytes[i + 3];
    if (marker >= 0xc0 && marker <= 0xc3) return { height: (bytes[i + 5] << 8) | bytes[i + 6], width: (bytes[i + 7] << 8) | bytes[i + 8] };
    i += 2 + length;
  }
  throw new Error("no frame header");
}

const party = (name: string, cui: string) => ({ name, cui, address: "Str. Morii 4", city: "Sibiu", county: "Sibiu" });
const ubl = (number: string, description: string) =>
  buildUbl({
    invoice_number: number,
    invoice_date: "2026-09-10",
    due_date: "2026-10-10",
    currency: "RON",
    supplier: party("LEMN & FIER SRL", "RO21000099"),
    buyer: party("DEMO CONSTRUCT SRL", "RO16000001"),
    lines: [{ description, quantity: 4, unit: "buc", unit_price: 50, line_amount: 200, vat_rate: 19 }],
    subtotal: 200,
    vat_total: 38,
    total: 238,
  });

describe.skipIf(!standinUrl)("purchasing against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("adds a supplier from the ANAF lookup, edits and deactivates it, and turns an order into a received invoice", async () => {
    const { page } = session;
    await open(page, "/furnizori", "Furnizori");
    await waitForHydration(page.getByRole("button", { name: "Adaugă furnizor" }));
    await page.getByRole("button", { name: "Adaugă furnizor" }).click();
    const form = page.getByRole("region", { name: "Adaugă furnizor nou" });
    await form.getByLabel("CUI *").fill("RO1");
    await expect(form.getByRole("button", { name: "ANAF" }).isDisabled()).resolves.toBe(true);
    await form.getByLabel("CUI *").fill("16000003");
    await form.getByLabel("IBAN").fill("ro49aaaa1b31007593840000");
    await expect(form.getByLabel("IBAN").inputValue()).resolves.toBe("RO49AAAA1B31007593840000");
    await form.getByRole("button", { name: "ANAF" }).click();
    await page.getByText("Date completate din ANAF.").waitFor();
    await expect(form.getByLabel("Nume comercial *").inputValue()).resolves.toBe("NOUA FIRMĂ DEMO SRL");
    await form.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Furnizor adăugat.").waitFor();

    await page.getByRole("button", { name: "Modifică NOUA FIRMĂ DEMO SRL" }).click();
    await page.getByRole("region", { name: "Modifică furnizor" }).getByLabel("Nume comercial *").fill("Noua Firmă Demo");
    await page.getByRole("button", { name: "Actualizează" }).click();
    await page.getByText("Furnizor actualizat.").waitFor();
    const saved = ((await (await service("/furnizori/full?q=16000003")).json()) as { items: { name: string; legal_name: string; iban: string }[] }).items[0];
    expect(saved).toMatchObject({ name: "Noua Firmă Demo", legal_name: "Noua Firmă Demo", iban: "RO49AAAA1B31007593840000" });

    await page.getByRole("button", { name: "Dezactivează Noua Firmă Demo" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Furnizor dezactivat.").waitFor();
    await page.getByRole("row", { name: /Noua Firmă Demo/ }).waitFor({ state: "detached" });
    await page.getByLabel("Doar active").uncheck();
    const row = page.getByRole("row", { name: /Noua Firmă Demo/ });
    await row.getByText("Inactiv").waitFor();
    await expect(row.getByRole("button", { name: /Dezactivează/ }).count()).resolves.toBe(0);

    await open(page, "/comenzi-furnizori", "Comenzi furnizori");
    await waitForHydration(page.getByRole("button", { name: "Comandă nouă" }));
    await page.getByRole("button", { name: "Comandă nouă" }).click();
    await page.getByLabel("Nr. comandă").fill("CF-0099");
    await page.getByLabel("Furnizor").selectOption({ label: "Materiale Construct SRL" });
    await page.getByLabel("Denumire").fill("Mortar adeziv");
    await page.getByLabel("Cant.").fill("10");
    await page.getByLabel("Preț").fill("30");
    await page.getByRole("button", { name: "Salvează comanda" }).click();
    await page.getByText("Comandă creată.").waitFor();
    const order = page.getByTestId("order-row").filter({ hasText: "CF-0099" });
    await order.getByText("357.00 RON").waitFor();
    await order.getByRole("button", { name: "Recepționează" }).click();
    await page.getByText("Factură furnizor creată din comandă.").waitFor();
    await order.getByText("Recepționată").waitFor();
    await expect(order.getByRole("button", { name: "Recepționează" }).count()).resolves.toBe(0);

    await open(page, "/facturi-furnizori", "Facturi furnizori");
    await page.getByTestId("supplier-invoice-row").filter({ hasText: "CF-0099" }).getByText("Manual").waitFor();
  });

  it("pulls from SPV, classifies a reception into a warehouse, and finds its NIR and stock; imports XML and ZIP and downloads the archive", async () => {
    const { page } = session;
    const before = await balance("CAR-BCA", "MAG-1");
    await open(page, "/facturi-furnizori", "Facturi furnizori");
    await waitForHydration(page.getByRole("button", { name: "Extrage din SPV" }));
    await expect(page.getByLabel("Perioadă SPV").inputValue()).resolves.toBe("30");
    await page.getByRole("button", { name: "Extrage din SPV" }).click();
    await page.getByText("Import SPV: 3 noi, 0 existente.").waitFor();

    const row = page.getByTestId("supplier-invoice-row").filter({ hasText: "MC-2026-0912" });
    await row.getByText("✓ ANAF").waitFor();
    await row.getByRole("button", { name: "Clasifică" }).click();
    const dialog = page.getByRole("dialog", { name: "Previzualizare factură furnizor" });
    await dialog.getByText("Factură MC-2026-0912").waitFor();
    await dialog.getByRole("cell", { name: "Bloc BCA 60x25x20" }).waitFor();
    await dialog.getByRole("button", { name: "Recepție în stoc (NIR)" }).click();
    await dialog.getByLabel("Gestiune destinație (pentru intrare în stoc)").selectOption({ label: "Magazin Centru (MAG-1)" });
    await dialog.getByRole("button", { name: "Confirmă recepția" }).click();
    await page.getByText("Factură recepționată în stoc (NIR creat).").waitFor();
    await dialog.getByText("Recepționată").waitFor();
    await dialog.getByRole("button", { name: "Marchează achitată" }).waitFor();
    await page.keyboard.press("Escape");
    await row.getByText("✓ Recepție (NIR)").waitFor();

    await open(page, "/nir", "NIR — Note Intrare Recepție");
    await page.getByTestId("nir-row").filter({ hasText: "MC-2026-0912" }).waitFor();
    expect(await balance("CAR-BCA", "MAG-1")).toBe(before + 100);
    await open(page, "/gestiune", "Gestiuni și stocuri");
    await page.getByTestId("warehouse-card").filter({ hasText: "Magazin Centru" }).getByRole("button", { name: /Magazin Centru/ }).click();
    await page.getByTestId("balance-row").filter({ hasText: "CAR-BCA" }).getByText(String(before + 100)).waitFor();

    await open(page, "/facturi-furnizori", "Facturi furnizori");
    const zip = zipSync({ "3000001.xml": strToU8(ubl("LF-2", "Grindă lemn")), "semnatura_3000001.xml": strToU8("<Signature/>") });
    await waitForHydration(page.getByRole("button", { name: "Importă XML/ZIP" }));
    await page.getByLabel("Fișiere XML sau ZIP").setInputFiles([
      { name: "LF-1.xml", mimeType: "text/xml", buffer: Buffer.from(ubl("LF-1", "Cuie 100 mm")) },
      { name: "spv.zip", mimeType: "application/zip", buffer: Buffer.from(zip) },
    ]);
    await page.getByText("Import XML/ZIP: 2 importate, 0 existente.").waitFor();
    await page.getByTestId("supplier-invoice-row").filter({ hasText: "LF-2" }).waitFor();

    await page.getByRole("button", { name: "Descarcă", exact: true }).click();
    await page.getByLabel("Conținut arhivă").selectOption("xml");
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Ultimul an" }).click()]);
    expect(download.suggestedFilename()).toMatch(/^facturi-primite_\d{4}-\d{2}-\d{2}_\d{4}-\d{2}-\d{2}\.zip$/);
    const files = unzipSync(new Uint8Array(await readFile((await download.path())!)));
    expect(Object.keys(files)).toEqual(expect.arrayContaining(["RO21000099_LF-1.xml", "RO21000099_LF-2.xml", "RO21000011_MC-2026-0912.xml"]));
    expect(new TextDecoder().decode(files["RO21000099_LF-1.xml"])).toContain("Cuie 100 mm");
  });

  it("books a goods receipt with a picked and a typed line, shows it, and cancels it back out of stock", async () => {
    const { page } = session;
    const before = await balance("CIM-40", "PRINC");
    await open(page, "/nir", "NIR — Note Intrare Recepție");
    await waitForHydration(page.getByRole("button", { name: "NIR nou" }));
    await page.getByRole("button", { name: "NIR nou" }).click();
    const dialog = page.getByRole("dialog", { name: "NIR nou" });
    await dialog.getByLabel("Furnizor *").selectOption({ label: "Materiale Construct SRL (RO21000011)" });
    await dialog.getByLabel("Document însoțitor").fill("AV-77");
    await dialog.getByLabel("Cod gestiune").fill("PRINC");
    await dialog.getByLabel("Produs rândul 1").fill("cim");
    await dialog.getByRole("option", { name: /Ciment Portland 40kg/ }).click();
    await expect(dialog.getByLabel("Cod rândul 1").inputValue()).resolves.toBe("CIM-40");
    await expect(dialog.getByLabel("Preț FTV rândul 1").inputValue()).resolves.toBe("25.7");
    await dialog.getByLabel("Cantitate rândul 1").fill("5");
    await dialog.getByRole("button", { name: "Adaugă linie" }).click();
    await dialog.getByLabel("Produs rândul 2").fill("Scule diverse xq");
    await dialog.getByText("Niciun produs. Se folosește textul scris.").waitFor();
    await dialog.getByLabel("Preț FTV rândul 2").fill("12.5");
    await dialog.getByRole("button", { name: "Salvează NIR" }).click();
    await page.getByText(/^NIR NIR-\d{4} creat\.$/).waitFor();
    expect(await balance("CIM-40", "PRINC")).toBe(before + 5);

    const row = page.getByTestId("nir-row").filter({ hasText: "AV-77" });
    const number = (await row.locator("td").first().innerText()).trim();
    await row.getByRole("button", { name: `Vezi detalii ${number}` }).click();
    const details = page.getByRole("dialog", { name: `NIR ${number}` });
    await details.getByRole("cell", { name: "Scule diverse xq" }).waitFor();
    await details.getByRole("button", { name: "Închide" }).last().click();

    await row.getByRole("button", { name: `Anulează ${number}` }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText(/mișcările de stoc au fost inversate/).waitFor();
    await row.getByText("cancelled").waitFor();
    await expect(row.getAttribute("class")).resolves.toContain("text-slate-400");
    await expect(row.getByRole("button", { name: `Anulează ${number}` }).count()).resolves.toBe(0);
    expect(await balance("CIM-40", "PRINC")).toBe(before);
  });

  it("records an expense from a large receipt photo, stored as a 2,000 × 1,500 JPEG, and a form expense paid, undone and given a proof", async () => {
    const { page } = session;
    await open(page, "/cheltuieli", "Cheltuieli");
    // A 4,000 × 3,000 photo of noise, well over 512,000 bytes, made by the browser itself.
    const photo = await page.evaluate(async () => {
      const canvas = document.createElement("canvas");
      canvas.width = 4000;
      canvas.height = 3000;
      const ctx = canvas.getContext("2d")!;
      const tile = ctx.createImageData(400, 300);
      for (let i = 0; i < tile.data.length; i++) tile.data[i] = (i * 2654435761) % 251;
      for (let x = 0; x < 4000; x += 400) for (let y = 0; y < 3000; y += 300) ctx.putImageData(tile, x, y);
      const blob: Blob = await new Promise((resolve) => canvas.toBlob((b) => resolve(b!), "image/png"));
      return Array.from(new Uint8Array(await blob.arrayBuffer()));
    });
    expect(photo.length).toBeGreaterThan(512_000);
    await waitForHydration(page.getByRole("button", { name: "Fă poză bon" }));
    await page.getByRole("button", { name: "Fă poză bon" }).click();
    const dialog = page.getByRole("dialog", { name: "Bon nou din poză" });
    await dialog.getByLabel("Poză bon").setInputFiles({ name: "bon-benzina.png", mimeType: "image/png", buffer: Buffer.from(photo) });
    await dialog.getByRole("button", { name: "Fă altă poză" }).waitFor();
    await dialog.getByPlaceholder("0,00").fill("187,40");
    await dialog.getByRole("button", { name: "Salvează cheltuiala" }).click();
    await page.getByText("Cheltuiala a fost creată cu bonul atașat.").waitFor();
    const created = ((await (await service("/cheltuieli?q=Bon%20combustibil")).json()) as { items: { id: number; document_name: string; amount_with_vat: string }[] }).items[0];
    expect(created).toMatchObject({ document_name: "bon-benzina.jpg", amount_with_vat: "187.40" });
    const stored = new Uint8Array(await (await service(`/cheltuieli/${created.id}/document`)).arrayBuffer());
    expect(jpegSize(stored)).toEqual({ width: 2000, height: 1500 });

    await page.getByRole("button", { name: "Adaugă cheltuială" }).click();
    const form = page.getByRole("dialog", { name: "Cheltuială nouă" });
    await form.getByLabel("Descriere *").fill("Curățenie birou");
    await form.getByLabel("Sumă fără TVA").fill("10.10");
    await form.getByLabel("TVA", { exact: true }).fill("2.12");
    await form.getByText("Total: 12.22 RON").waitFor();
    await form.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Cheltuială înregistrată.").waitFor();

    const row = page.getByTestId("expense-row").filter({ hasText: "Curățenie birou" });
    await row.getByRole("button", { name: "Marchează plătită — Curățenie birou" }).click();
    const pay = page.getByRole("dialog", { name: "Marchează plătită" });
    await pay.getByLabel(/Suma plătită/).fill("12.00");
    await pay.getByText("Diferă de totalul cheltuielii (12.22 RON) — se scade suma reală din cont.").waitFor();
    await pay.getByRole("button", { name: "Confirmă plata" }).click();
    await page.getByText("Cheltuială marcată plătită.").waitFor();
    await row.getByText("Plătită").waitFor();
    await row.getByRole("button", { name: "Anulează marcarea de plată — Curățenie birou" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Marcarea de plată a fost anulată.").waitFor();
    await row.getByText("Aprobată").waitFor();

    await row.getByRole("button", { name: /Încarcă dovada plății/ }).click();
    await page.getByLabel("Fișier dovadă").setInputFiles({ name: "chitanta.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4\n%%EOF\n") });
    await page.getByText("Dovada a fost atașată.").waitFor();
    const [proof] = await Promise.all([page.waitForEvent("download"), row.getByRole("button", { name: "Vezi dovada: chitanta.pdf — Curățenie birou" }).click()]);
    expect(proof.suggestedFilename()).toBe("chitanta.pdf");
    expect((await readFile((await proof.path())!)).toString()).toBe("%PDF-1.4\n%%EOF\n");
  });

  it("adds a product and a warehouse, moves goods between two warehouses and shows each card's balances", async () => {
    const { page } = session;
    await open(page, "/produse-servicii", "Produse și servicii");
    await waitForHydration(page.getByRole("button", { name: "Adaugă produs/serviciu" }));
    await page.getByRole("button", { name: "Adaugă produs/serviciu" }).click();
    const form = page.getByRole("dialog", { name: "Produs/serviciu nou" });
    await expect(form.getByLabel("TVA %").inputValue()).resolves.toBe("19");
    await form.getByLabel("Cod *").fill("GRD-LEMN");
    await form.getByLabel("Nume *").fill("Grindă lemn 4 m");
    await form.getByLabel("Preț achiziție").fill("80");
    await form.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Produs/serviciu adăugat.").waitFor();

    await open(page, "/gestiune", "Gestiuni și stocuri");
    await waitForHydration(page.getByRole("button", { name: "Adaugă gestiune" }));
    await page.getByRole("button", { name: "Adaugă gestiune" }).click();
    const wform = page.getByRole("dialog", { name: "Gestiune nouă" });
    await wform.getByLabel("Cod *").fill("DEP-2");
    await wform.getByLabel("Nume *").fill("Depozit Nord");
    await wform.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Gestiune adăugată.").waitFor();

    await open(page, "/transferuri", "Transferuri între gestiuni");
    await waitForHydration(page.getByRole("button", { name: "Transfer nou" }));
    await page.getByRole("button", { name: "Transfer nou" }).click();
    const t = page.getByRole("dialog", { name: "Transfer nou între gestiuni" });
    await t.getByRole("button", { name: "Execută transfer" }).click();
    await page.getByRole("alertdialog").getByText("Selectează ambele gestiuni.").waitFor();
    await page.getByRole("alertdialog").getByRole("button").click();
    await t.getByLabel("Din gestiune *").selectOption({ label: "PRINC — Depozit principal" });
    await expect(t.getByLabel("În gestiune *").locator("option", { hasText: "PRINC" }).count()).resolves.toBe(0);
    await t.getByLabel("În gestiune *").selectOption({ label: "DEP-2 — Depozit Nord" });
    await t.getByLabel("Produs 1").selectOption({ label: "CAR-BCA — Bloc BCA 60x25x20" });
    await t.getByLabel("Cantitate").fill("40");
    await t.getByRole("button", { name: "Execută transfer" }).click();
    await page.getByText("Transfer TR-0001 creat.").waitFor();
    await page.getByTestId("transfer-row").filter({ hasText: "TR-0001" }).getByText("DEP-2").waitFor();

    await open(page, "/gestiune", "Gestiuni și stocuri");
    const card = (name: string) => page.getByTestId("warehouse-card").filter({ hasText: name }).getByRole("button", { name: new RegExp(name) }).first();
    await card("Depozit Nord").click();
    await page.getByTestId("balance-row").filter({ hasText: "CAR-BCA" }).getByText("40", { exact: true }).waitFor();
    await expect(page.getByTestId("balance-row").count()).resolves.toBe(1);
    await card("Depozit principal").click();
    await page.getByTestId("balance-row").filter({ hasText: "CAR-BCA" }).getByText("760", { exact: true }).waitFor();
    await card("Depozit principal").click();
    await page.getByTestId("balance-row").filter({ hasText: "DEP-2" }).waitFor();
  });
});
