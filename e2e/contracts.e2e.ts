import type { Locator, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { onePagePdf, strokePng } from "../tools/erp-standin/routes/contract-files";
import { faultsDuring } from "./support/page-checks";
import { addressOf, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

/** Draws a stroke across a canvas with the mouse, as a user signs. */
async function drawOn(page: Page, canvas: Locator): Promise<void> {
  await canvas.scrollIntoViewIfNeeded();
  const box = (await canvas.boundingBox())!;
  await page.mouse.move(box.x + 20, box.y + box.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) await page.mouse.move(box.x + 20 + i * 15, box.y + box.height / 2 + (i % 2 ? 18 : -18), { steps: 2 });
  await page.mouse.up();
}

async function openList(page: Page): Promise<void> {
  await page.goto(`${baseUrl}/contracte`);
  await waitForSignedInPage(page);
  await page.getByRole("link", { name: "CTR-2026-0001", exact: true }).first().waitFor();
  await waitForHydration(page.getByRole("button", { name: /Adaugă contract/ }));
}

describe.skipIf(!standinUrl)("contracts against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("creates a contract from a template and lands in its editor", async () => {
    const { page } = session;
    await openList(page);
    await page.getByRole("button", { name: /Adaugă contract/ }).click();
    const form = page.getByRole("region", { name: "Contract nou" });
    await form.getByLabel("Client *").selectOption({ label: "Alfa Distribution SRL (RO16000010)" });
    await form.getByLabel("Șablon (opțional)").selectOption({ label: "Acord de confidențialitate (NDA) (nda)" });
    await expect.poll(() => form.getByPlaceholder("Ex: Contract servicii web 2026").inputValue()).toBe("Acord de confidențialitate (NDA)");
    await form.getByRole("button", { name: "Creează și deschide editor" }).click();
    await page.waitForURL(/\/contracte\/\d+\/edit\/?$/);
    expect(addressOf(page)).toMatch(/^\/contracte\/\d+\/edit$/);
  });

  it("uploads a paper contract of two real files, signs one by drawing, sends it, copies its link and cancels another", async () => {
    const { page } = session;
    await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin: baseUrl });
    await openList(page);

    await page.getByRole("button", { name: /Încarcă contract scanat/ }).click();
    const scan = page.getByRole("dialog", { name: "Încarcă contract scanat" });
    await scan.getByLabel("Fișiere (PDF, JPG, PNG) *").setInputFiles([
      { name: "pagina-1.pdf", mimeType: "application/pdf", buffer: onePagePdf(["Contract vechi", "pagina 1"]) },
      { name: "pagina-2.png", mimeType: "image/png", buffer: strokePng() },
    ]);
    await scan.getByPlaceholder("Ex: CTR-2024-0042").fill("CTR-2019-0007");
    await scan.getByLabel("Data semnării *").fill("2019-05-01");
    await scan.getByLabel("Client *").selectOption({ label: "Beta Servicii SRL (16000020)" });
    await scan.getByPlaceholder("Ex: Contract servicii").fill("Contract închiriere depozit");
    await scan.getByRole("button", { name: "Încarcă", exact: true }).click();
    await page.getByText("Contract CTR-2019-0007 încărcat și marcat ca semnat fizic.").waitFor();
    const scanned = page.getByRole("row").filter({ hasText: "CTR-2019-0007" });
    await scanned.getByText("📎 Scanat").waitFor();
    await expect(scanned.getByRole("button", { name: /^Semnează/ }).count()).resolves.toBe(0);

    // Sign the draft by drawing on screen.
    await page.getByRole("button", { name: "Semnează CTR-2026-0001" }).click();
    const dialog = page.getByRole("dialog", { name: "Semnează contract" });
    await dialog.getByRole("tab", { name: "Pe ecran" }).click();
    await dialog.getByRole("button", { name: "Desenează acum" }).click();
    await drawOn(page, dialog.getByLabel("Semnătură desenată"));
    await dialog.getByRole("button", { name: "Aplică semnătura desenată" }).click();
    await page.getByText("Semnătură aplicată — PDF regenerat cu pagina Furnizor/Beneficiar.").waitFor();
    const signed = page.getByRole("row").filter({ hasText: "CTR-2026-0001" }).first();
    await signed.getByText("Semnat de firmă").waitFor();

    await signed.getByRole("button", { name: "Trimite client CTR-2026-0001" }).click();
    await page.getByText("Contract trimis clientului. Link portal generat.").waitFor();
    await signed.getByText("Trimis clientului").waitFor();
    await signed.getByRole("button", { name: "Copiază link public CTR-2026-0001" }).click();
    await page.getByText("Link portal client copiat în clipboard.").waitFor();
    await expect(page.evaluate(() => navigator.clipboard.readText())).resolves.toBe(`${baseUrl}/c/ctok-101`);

    const other = page.getByRole("row").filter({ hasText: "CTR-2026-0002" });
    await other.getByRole("button", { name: "Anulează CTR-2026-0002" }).click();
    await page.getByRole("dialog", { name: "Confirmare" }).getByText("Anulezi contractul CTR-2026-0002?").waitFor();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Contract anulat.").waitFor();
    await other.getByText("Anulat").waitFor();
  });

  it("moves a contract to the trash and deletes it there for good", async () => {
    const { page } = session;
    await openList(page);
    await page.getByRole("button", { name: "Șterge CTR-2026-0002" }).click();
    await page.getByText(/Contractul ajunge în Coș \(numărul CTR-2026-0002 se eliberează/).waitFor();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Contract șters.").waitFor();
    await page.getByRole("button", { name: /Coș \(șterse\)/ }).click();
    await page.getByRole("heading", { name: "Contracte — Coș" }).waitFor();
    const row = page.getByRole("row").filter({ hasText: "CTR-2026-0002" });
    await row.getByRole("button", { name: "Șterge definitiv CTR-2026-0002" }).click();
    await page.getByText(/Acțiunea este IREVERSIBILĂ/).waitFor();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Contract șters definitiv.").waitFor();
    await page.getByText("Coșul e gol").waitFor();
  });
});

describe.skipIf(!standinUrl)("signature settings and the agenda against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("uploads a PNG, draws and saves a signature, and the new default method opens the signing dialog", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/setari/semnaturi`);
    await waitForSignedInPage(page);
    await waitForHydration(page.getByRole("button", { name: "Upload imagine" }));
    await page.getByRole("button", { name: "Upload imagine" }).click();
    await page.getByLabel("Etichetă (opțional)").fill("Semnătură albastră");
    await page.getByLabel("Fișier imagine").setInputFiles({ name: "semnatura.png", mimeType: "image/png", buffer: strokePng() });
    await page.getByText("Semnătură salvată.").waitFor();
    await page.getByRole("listitem").filter({ hasText: "Semnătură albastră" }).getByRole("img").waitFor();

    await page.getByRole("button", { name: "Desenează", exact: true }).click();
    await page.getByRole("button", { name: "Salvează semnătura" }).click();
    await page.getByText("Desenează semnătura înainte de salvare.").waitFor();
    await drawOn(page, page.getByLabel("Zonă de desen semnătură"));
    await page.getByRole("button", { name: "Salvează semnătura" }).click();
    await expect(page.getByText("Semnătură salvată.").count()).resolves.toBeGreaterThan(0);
    await page.getByRole("listitem").filter({ hasText: "Fără nume" }).first().waitFor();

    const save = page.getByRole("button", { name: "Salvează", exact: true });
    await expect(save.isDisabled()).resolves.toBe(true);
    await page.getByRole("radio", { name: /Upload PDF semnat extern/ }).check();
    await save.click();
    await page.getByText("Metoda implicită de semnare salvată.").waitFor();

    await page.goto(`${baseUrl}/contracte`);
    await page.getByRole("button", { name: "Semnează CTR-2026-0001" }).click();
    const dialog = page.getByRole("dialog", { name: "Semnează contract" });
    await dialog.getByRole("tab", { name: "Adobe + upload (eIDAS qualified)", selected: true }).waitFor();
  });

  it("creates a board on /agenda", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/agenda`);
    await waitForSignedInPage(page);
    await page.getByRole("link", { name: /Vânzări/ }).waitFor();
    await waitForHydration(page.getByRole("button", { name: "Board nou" }));
    await page.getByRole("button", { name: "Board nou" }).click();
    await page.getByPlaceholder("ex: Vânzări Q3").fill("Echipa de teren");
    await page.getByRole("button", { name: "Creează board" }).click();
    await page.getByText("Board creat.").waitFor();
    await page.getByRole("link", { name: /Echipa de teren.*Privat.*0 carduri/ }).waitFor();
  });

  it("deletes that board without reading it again", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/agenda`);
    await waitForSignedInPage(page);
    await page.getByRole("link", { name: /Echipa de teren/ }).click();
    await page.getByRole("heading", { name: "Echipa de teren" }).waitFor();
    await waitForHydration(page.getByRole("button", { name: "Setări board" }));
    const faults = await faultsDuring(page, async () => {
      await page.getByRole("button", { name: "Setări board" }).click();
      await page.getByRole("menuitem", { name: "Șterge board" }).click();
      await page.getByRole("dialog", { name: "Confirmare" }).getByRole("button", { name: "Confirmă" }).click();
      await page.getByText("Board șters.").waitFor();
      await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/agenda");
      await page.getByRole("link", { name: /Vânzări/ }).waitFor();
      await page.waitForLoadState("networkidle");
    });
    expect(faults).toEqual([]);
    await expect(page.getByRole("link", { name: /Echipa de teren/ }).count()).resolves.toBe(0);
  });

  it("shows an addendum's parent and its open link in the cards of a 1024 × 700 window", async () => {
    const { page } = session;
    await openList(page);
    await page.setViewportSize({ width: 1024, height: 700 });
    try {
      const cards = page.getByRole("list", { name: "Contracte" });
      const addendum = cards.getByTestId("addendum-card-row").filter({ hasText: "parte din CTR-2026-0001" }).first();
      await addendum.waitFor();
      await addendum.getByRole("link", { name: "Deschide" }).click();
      await page.waitForURL((url) => /^\/contracte\/[^/]+\/?$/.test(url.pathname) && !url.pathname.startsWith("/contracte/101"));
    } finally {
      await page.setViewportSize({ width: 1400, height: 900 });
    }
  });
});

describe.skipIf(!standinUrl)("remote signing's round trip", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);
  const SIGNED = "Document semnat cu certificatul digital.";

  /** The toasts telling that the signature was applied, once the page is back and settled. */
  async function signedToastsOnceSettled(page: Page, path: string): Promise<number> {
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === path && !url.searchParams.has("signed"));
    await page.getByText(SIGNED).first().waitFor();
    await page.waitForLoadState("networkidle");
    return page.locator("[data-sonner-toast]").filter({ hasText: SIGNED }).count();
  }

  it("brings the company back to the contract's page with one toast", async () => {
    const { page } = session;
    await openList(page);
    await page.getByRole("button", { name: "Semnează CTR-2026-0001" }).click();
    const dialog = page.getByRole("dialog", { name: "Semnează contract" });
    await dialog.getByRole("tab", { name: /1 click cu cert SPV/ }).click();
    await dialog.getByRole("button", { name: "Semnează cu certificatul meu SPV" }).click();
    await expect(signedToastsOnceSettled(page, "/contracte/101")).resolves.toBe(1);
    await waitForSignedInPage(page);
    await page.getByRole("main").getByText("Semnat de firmă").first().waitFor();
  });

  it("brings the customer back to the public contract page with one toast", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/c/ctok-101`);
    await waitForHydration(page.getByRole("button", { name: "Semnează contract" }));
    await page.getByRole("button", { name: "Semnează contract" }).click();
    await page.getByRole("button", { name: "Semnează cu cert digital" }).click();
    await expect(signedToastsOnceSettled(page, "/c/ctok-101")).resolves.toBe(1);
    await page.getByText("Semnat de ambele părți", { exact: true }).first().waitFor();
  });
});
