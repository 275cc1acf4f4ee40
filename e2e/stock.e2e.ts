import type { Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { DEMO_OWNER, useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function balances(): Promise<{ product_code: string; warehouse_code: string; quantity: string }[]> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  const { access_token } = await login.json();
  return (await fetch(`${standinUrl}/stoc/balante`, { headers: { Authorization: `Bearer ${access_token}` } })).json();
}

async function open(page: Page, path: string, heading: string, ready: string, role: "button" | "tab" = "button") {
  await page.goto(`${baseUrl}${path}`);
  await page.getByRole("heading", { level: 1, name: heading }).waitFor();
  await waitForHydration(page.getByRole(role, { name: ready }).first());
}

describe.skipIf(!standinUrl)("stock operations against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("counts a warehouse lower, saves, reopens and finalizes into an exit adjustment; a quick exit shows red on the stock card", async () => {
    const { page } = session;
    await open(page, "/inventariere", "Inventariere & ajustări", "Inventariere nouă");
    await page.getByRole("button", { name: "Inventariere nouă" }).click();
    const create = page.getByRole("dialog", { name: "Inventariere nouă" });
    await create.getByLabel("Gestiune *").selectOption({ label: "PRINC — Depozit principal" });
    await create.getByRole("button", { name: "Deschide" }).click();
    await page.getByText("Inventariere INV-0001 deschisă.").waitFor();
    const count = page.getByRole("dialog", { name: "Inventariere INV-0001 — PRINC" });
    await count.getByLabel("Numărat CIM-40").fill("190");
    await count.getByTestId("count-line").filter({ hasText: "CIM-40" }).getByText("-10").waitFor();
    await count.getByRole("button", { name: "Salvează ciornă" }).click();
    await page.getByText("Salvat.").waitFor();
    await page.keyboard.press("Escape");

    await page.getByTestId("count-row").filter({ hasText: "INV-0001" }).getByRole("button", { name: "Deschide" }).click();
    await expect(count.getByLabel("Numărat CIM-40").inputValue()).resolves.toBe("190");
    await count.getByRole("button", { name: /Finalizează/ }).click();
    await page.getByText("Inventariere finalizată — ajustări generate.").waitFor();
    await page.getByTestId("count-row").filter({ hasText: "INV-0001" }).getByText("Finalizat").waitFor();

    await page.getByRole("button", { name: "Ajustare rapidă" }).click();
    const adjust = page.getByRole("dialog", { name: "Ajustare rapidă de stoc" });
    await adjust.getByLabel("Produs *").selectOption({ label: "CRT-PB — Carte tehnică construcții" });
    await adjust.getByLabel("Gestiune *").selectOption({ label: "PRINC — Depozit principal" });
    await adjust.getByLabel("Preț unitar").fill("99");
    await adjust.getByLabel("Sens").selectOption("out");
    await adjust.getByLabel("Cantitate").fill("3");
    await adjust.getByRole("button", { name: "Ajustează" }).click();
    await page.getByText("Stoc ajustat.").waitFor();

    await open(page, "/stoc-rapoarte", "Mișcări & rapoarte stoc", "Fișă de magazie", "tab");
    const cement = page.getByTestId("movement-row").filter({ hasText: "INV-0001" });
    await cement.getByText("Ajustare ieșire").waitFor();
    await expect(cement.getByText("-10").getAttribute("class")).resolves.toContain("text-red-600");
    const exit = page.getByTestId("movement-row").filter({ hasText: "CRT-PB" }).first();
    await expect(exit.getByText("-3").getAttribute("class")).resolves.toContain("text-red-600");
    await page.getByRole("tab", { name: "Valoare stoc" }).click();
    await page.getByText("Total general").waitFor();

    await open(page, "/gestiune", "Gestiuni și stocuri", "Adaugă gestiune");
    await page.getByTestId("balance-row").filter({ hasText: "CIM-40" }).filter({ hasText: "PRINC" }).getByText("190", { exact: true }).waitFor();
  });

  it("adds a lot without expiry, blocks and unblocks it, and shows the seeded expiry alerts", async () => {
    const { page } = session;
    await open(page, "/loturi", "Loturi & termen de valabilitate", "Lot nou");
    const alerts = page.getByRole("region", { name: "Alerte expirare" });
    await alerts.getByText("3 lot(uri) cu stoc care expiră în 30 zile sau au expirat").waitFor();
    await page.getByRole("button", { name: "Lot nou" }).click();
    const dialog = page.getByRole("dialog", { name: "Lot nou" });
    await dialog.getByPlaceholder("Caută produs…").fill("Carte");
    await dialog.getByLabel("Produse găsite").selectOption({ label: "CRT-PB — Carte tehnică construcții" });
    await dialog.getByLabel("Cod lot / serie").fill("ED-2027");
    await dialog.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Lot adăugat.").waitFor();
    const row = page.getByTestId("lot-row").filter({ hasText: "ED-2027" });
    await row.getByText("Fără termen").waitFor();
    await row.getByRole("button", { name: "Blochează (carantină) ED-2027" }).click();
    await row.getByText("Blocat").waitFor();
    await expect(row.getAttribute("class")).resolves.toContain("opacity-50");
    await row.getByRole("button", { name: "Deblochează ED-2027" }).click();
    await row.getByText("Blocat").waitFor({ state: "detached" });
  });

  it("receives and delivers a customer's goods in a new logistics warehouse without touching the company's own stock", async () => {
    const { page } = session;
    const before = await balances();
    await open(page, "/logistica-3pl", "Logistică 3PL — stoc clienți", "Recepție");
    await page.getByRole("note").getByText(/Nu există niciun depozit de tip logistică/).waitFor();
    await expect(page.getByRole("button", { name: "Recepție" }).isDisabled()).resolves.toBe(true);
    await page.getByRole("note").getByRole("link", { name: "Gestiuni" }).click();
    await page.getByRole("heading", { level: 1, name: "Gestiuni și stocuri" }).waitFor();
    await waitForHydration(page.getByRole("button", { name: "Adaugă gestiune" }));
    await page.getByRole("button", { name: "Adaugă gestiune" }).click();
    const w = page.getByRole("dialog", { name: "Gestiune nouă" });
    await w.getByLabel("Cod *").fill("3PL-1");
    await w.getByLabel("Nume *").fill("Depozit clienți");
    await w.getByLabel("Tip gestiune").selectOption("logistics");
    await w.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Gestiune adăugată.").waitFor();

    for (const [button, quantity, done] of [
      ["Recepție", "50", "Marfă recepționată."],
      ["Livrare", "20", "Marfă livrată."],
    ] as const) {
      await open(page, "/logistica-3pl", "Logistică 3PL — stoc clienți", button);
      await page.getByRole("button", { name: button }).click();
      const dialog = page.getByRole("dialog", { name: /marfă client \(3PL\)/ });
      const submit = dialog.getByRole("button", { name: button === "Recepție" ? "Recepționează" : "Livrează" });
      await dialog.getByLabel("Client (proprietar) *").selectOption({ label: "Alfa Distribution SRL" });
      await expect(dialog.getByLabel("Depozit 3PL *").inputValue()).resolves.not.toBe("");
      await dialog.getByText("Adaugă cel puțin o linie de marfă.").waitFor();
      await expect(submit.isDisabled()).resolves.toBe(true);
      await dialog.getByRole("button", { name: "+ Linie" }).click();
      await dialog.getByLabel("Produs linia 1").selectOption({ label: "CAR-BCA — Bloc BCA 60x25x20" });
      await dialog.getByLabel("Cantitate linia 1").fill(quantity);
      await submit.click();
      await page.getByText(done).waitFor();
    }
    await page.getByTestId("owner-stock-row").filter({ hasText: "Alfa Distribution SRL" }).getByText("30", { exact: true }).waitFor();
    await page.getByTestId("owner-card").getByText("1 SKU · total 30").waitFor();
    expect(await balances()).toEqual(before);
  });

  it("creates a recipe and a production order, executes it and lists the production movements", async () => {
    const { page } = session;
    await open(page, "/productie", "Producție & rețetar", "Rețetă");
    await page.getByRole("button", { name: "Rețetă", exact: true }).click();
    const form = page.getByRole("dialog", { name: "Rețetă nouă" });
    await form.getByLabel("Nume rețetă *").fill("Pachet BCA paletizat");
    await form.getByLabel("Produs finit *").selectOption({ label: "MRT-M10 — Mortar zidărie M10 25kg ⚙" });
    await form.getByLabel("Ingredient 1", { exact: true }).selectOption({ label: "CAR-BCA — Bloc BCA 60x25x20" });
    await form.getByLabel("UM ingredient 1").selectOption("buc");
    await form.getByLabel("Cantitate ingredient 1").fill("4");
    await form.getByRole("button", { name: "Salvează rețetă" }).click();
    await page.getByText("Rețetă creată.").waitFor();

    await page.getByRole("tab", { name: "Rețetar" }).click();
    const card = page.getByRole("article", { name: "Pachet BCA paletizat" });
    await card.getByText("4,000 buc").waitFor();
    await page.getByRole("article", { name: "Mortar M10 (sac)" }).getByTitle("Unitate neconvertibilă — setează gramajul produsului").waitFor();

    await page.getByRole("button", { name: "Comandă producție" }).click();
    const order = page.getByRole("dialog", { name: "Comandă producție nouă" });
    await order.getByLabel("Rețetă *").selectOption({ label: "Pachet BCA paletizat → Mortar zidărie M10 25kg" });
    await order.getByLabel("Cantitate de produs *").fill("2");
    await order.getByLabel("Din gestiune *").selectOption({ label: "PRINC" });
    await order.getByLabel("În gestiune *").selectOption({ label: "MAG-1" });
    await order.getByRole("button", { name: "Salvează (ciornă)" }).click();
    await page.getByText("Comandă creată.").waitFor();
    await page.getByRole("tab", { name: "Comenzi producție" }).click();
    const row = page.getByTestId("production-order-row").filter({ hasText: "CP-0001" });
    await row.getByRole("button", { name: "Execută" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Comanda CP-0001 executată — stoc actualizat.").waitFor();
    // The row loses its button once the list is fetched again after the run.
    await row.getByRole("button", { name: "Execută" }).waitFor({ state: "detached" });

    await open(page, "/stoc-rapoarte", "Mișcări & rapoarte stoc", "Fișă de magazie", "tab");
    await page.getByLabel("Tip mișcare").selectOption("production_out");
    await page.getByTestId("movement-row").filter({ hasText: "CP-0001" }).filter({ hasText: "CAR-BCA" }).getByText("-8").waitFor();
    await page.getByLabel("Tip mișcare").selectOption("production_in");
    await page.getByTestId("movement-row").filter({ hasText: "CP-0001" }).filter({ hasText: "MRT-M10" }).getByText("Producție finalizată").waitFor();
  });

  it("switches the point of sale on, sells by cash and closes the day; opens an order on a table; creates a car-service job", async () => {
    const { page } = session;
    await open(page, "/pos", "Modulul POS", "Activează POS");
    await page.getByRole("button", { name: "Activează POS" }).click();
    await page.getByText("Modul POS activat.").waitFor();
    await page.getByRole("button", { name: "Creează prima casă" }).click();
    await page.getByRole("button", { name: "Deschide sesiune (Casa 1)" }).click();
    await page.getByText("Sesiune deschisă.").waitFor();
    await expect(page.getByRole("button", { name: "Numerar" }).isDisabled()).resolves.toBe(true);
    for (const [name, quantity, price] of [
      ["Cafea", "3", "2.5"],
      ["Apă", "0.5", "2.01"],
    ]) {
      await page.getByLabel("Denumire").fill(name);
      await page.getByLabel("Cant.").fill(quantity);
      await page.getByLabel("Preț").fill(price);
      await page.getByRole("button", { name: "Adaugă pe bon" }).click();
    }
    await page.getByTestId("receipt-line").filter({ hasText: "Apă × 0.5" }).getByText("1.01").waitFor();
    await page.getByText("Total: 8.51 RON").waitFor();
    await page.getByRole("button", { name: "Numerar" }).click();
    await page.getByText("Bon #1 — 8.51 RON").waitFor();
    await page.getByText("Bon gol.").waitFor();
    await page.getByRole("button", { name: "Închide ziua (Raport Z)" }).click();
    await page.getByText("Raport Z #1: 8.51 RON").waitFor();
    await page.getByRole("button", { name: "Deschide sesiune (Casa 1)" }).waitFor();

    await open(page, "/restaurant", "Modulul Restaurant", "Activează Restaurant");
    await page.getByRole("button", { name: "Activează Restaurant" }).click();
    await page.getByLabel("Nume masă").fill("Masa 4");
    await page.getByRole("button", { name: "Adaugă" }).click();
    await page.getByText("Masă adăugată.").waitFor();
    const tile = page.getByTestId("table-tile").filter({ hasText: "Masa 4" });
    await tile.getByText("liberă").waitFor();
    await tile.click();
    await page.getByText("Comandă deschisă.").waitFor();
    await tile.getByText("ocupată").waitFor();

    await open(page, "/service-auto", "Modulul Service Auto", "Activează Service Auto");
    await page.getByRole("button", { name: "Activează Service Auto" }).click();
    await page.getByLabel("Nr. comandă").fill("SRV-1");
    await page.getByLabel("Nr. înmatriculare").fill("b 123 abc");
    await page.getByLabel("Client").fill("Popescu Ion");
    await page.getByLabel("Tarif/oră").fill("150");
    await page.getByRole("button", { name: "Comandă" }).click();
    await page.getByText("Comandă creată.").waitFor();
    await page.getByTestId("job-row").filter({ hasText: "SRV-1" }).getByText("B 123 ABC").waitFor();
    await expect(page.getByLabel("Nr. comandă").inputValue()).resolves.toBe("");
  });
});
