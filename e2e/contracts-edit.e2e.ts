import type { Locator, Page } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { onePagePdf, strokePng } from "../tools/erp-standin/routes/contract-files";
import { addressOf, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

async function requests(method: string, path: string): Promise<number> {
  const answer = (await (await fetch(`${standinUrl}/__requests`)).json()) as { items: Array<{ method: string; path: string }> };
  return answer.items.filter((r) => r.method === method && r.path === path).length;
}

async function drawOn(page: Page, canvas: Locator): Promise<void> {
  await canvas.scrollIntoViewIfNeeded();
  const box = (await canvas.boundingBox())!;
  await page.mouse.move(box.x + 20, box.y + box.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 12; i++) await page.mouse.move(box.x + 20 + i * 15, box.y + box.height / 2 + (i % 2 ? 18 : -18), { steps: 2 });
  await page.mouse.up();
}

async function confirm(page: Page): Promise<void> {
  await page.getByRole("dialog", { name: "Confirmare" }).getByRole("button", { name: "Confirmă" }).click();
}

describe.skipIf(!standinUrl)("writing a contract against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("saves once about 30 s after the last key, inserts a variable and a client place, and saves a version", { timeout: 120_000 }, async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/contracte/101/edit`);
    await waitForSignedInPage(page);
    const editor = page.getByLabel("Conținut contract");
    await editor.getByText("Plata se face lunar").waitFor();
    await waitForHydration(page.getByRole("button", { name: "Salvează versiune" }));
    await editor.getByText("Plata se face lunar").click();
    await page.keyboard.press("End");
    await page.keyboard.type(" Clauză de test.");
    await page.getByText("Modificat (autosave în max 30s)").waitFor();
    const lastKey = Date.now();
    await page.getByText(/^Salvat la \d{2}:\d{2}$/).waitFor({ timeout: 45_000 });
    expect(Date.now() - lastKey).toBeGreaterThan(28_000);
    expect(await requests("PATCH", "/contracte/101")).toBe(1);

    await page.getByRole("tab", { name: "Variabile" }).click();
    await page.getByRole("button", { name: "Denumire client" }).click();
    await editor.getByText("{{client.denumire}}").waitFor();
    await page.getByRole("button", { name: "Inserează semnătură (loc rezervat sau imagine)" }).click();
    await page.getByRole("dialog", { name: "Inserează semnătură" }).getByRole("button", { name: /Loc client/ }).click();
    await expect(editor.getByTestId("signature-placeholder").filter({ hasText: "Semnătură client" }).count()).resolves.toBe(1);

    await page.getByRole("button", { name: "Salvează versiune" }).click();
    const prompt = page.getByRole("dialog", { name: "Confirmare" });
    await prompt.getByRole("textbox").fill("Variabile și semnături");
    await prompt.getByRole("button", { name: "OK" }).click();
    await page.getByText("Versiunea v2 a fost salvată.").waitFor();
    expect(await requests("PATCH", "/contracte/101")).toBe(2);
  });

  it("comments on selected text and jumps back to it", async () => {
    const { page } = session;
    const editor = page.getByLabel("Conținut contract");
    await editor.getByText("Obiectul contractului").click();
    await page.keyboard.press("Home");
    await page.keyboard.press("Shift+Control+ArrowRight");
    await page.getByRole("button", { name: "Comentează" }).click();
    const comments = page.getByRole("region", { name: "Comentarii" });
    await comments.getByPlaceholder("Scrie comentariul tău...").fill("De reformulat");
    await comments.getByRole("button", { name: "Adaugă", exact: true }).last().click();
    await page.getByText("Comentariu adăugat.").waitFor();
    const anchor = comments.getByRole("button", { name: /Obiectul/ });
    await page.keyboard.press("Control+End");
    await anchor.click();
    await expect.poll(() => page.evaluate(() => window.getSelection()?.toString())).toBe("Obiectul");
  });

  it("compares versions and restores one into the editor, and previews the PDF", async () => {
    const { page } = session;
    await page.getByRole("tab", { name: "Versiuni" }).click();
    const versions = page.getByRole("region", { name: "Istoric versiuni" });
    const v1 = versions.getByRole("listitem").filter({ hasText: "v1" });
    await v1.getByRole("button", { name: "Diff" }).click();
    const diff = page.getByRole("dialog", { name: "Diff versiuni — v1 vs v2" });
    await diff.getByTestId("diff-left").getByText("Prima variantă a contractului.").waitFor();
    await expect(diff.getByTestId("diff-right").locator('[data-kind="added"]').count()).resolves.toBeGreaterThan(0);
    await diff.getByRole("button", { name: "Închide" }).last().click();

    await v1.getByRole("button", { name: "Restore" }).click();
    await confirm(page);
    await page.getByText(/^Restaurat din v1\. Versiunea curentă: v\d+\.$/).waitFor();
    const editor = page.getByLabel("Conținut contract");
    await editor.getByText("Prima variantă a contractului.").waitFor();
    await expect(editor.getByText("Plata se face lunar").count()).resolves.toBe(0);

    const popup = page.context().waitForEvent("page");
    await page.getByRole("button", { name: "Preview PDF" }).click();
    await page.getByText("PDF generat. Se deschide preview...").waitFor();
    expect((await popup).url()).toMatch(/^blob:/);
  });
});

describe.skipIf(!standinUrl)("a contract's page, templates and the customer's page against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("removes a signature, edits the data, replaces a contract with a two-file scan and adds an addendum", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/contracte/102`);
    await waitForSignedInPage(page);
    await waitForHydration(page.getByRole("button", { name: "Scoate semnătura" }));
    await page.getByRole("button", { name: "Scoate semnătura" }).click();
    await confirm(page);
    await page.getByText("Semnătura a fost scoasă. Contractul e din nou ciornă, editabil.").waitFor();
    await page.getByRole("main").getByText("Ciornă", { exact: true }).waitFor();

    await page.getByRole("button", { name: "Editează date" }).click();
    const data = page.getByRole("dialog", { name: "Editează date contract" });
    await data.getByLabel("Nume contract *").fill("Contract mentenanță anuală");
    await data.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Date contract actualizate.").waitFor();
    await page.getByText("Contract mentenanță anuală").first().waitFor();

    await page.goto(`${baseUrl}/contracte/103`);
    await waitForHydration(page.getByRole("button", { name: "Înlocuiește cu scan semnat" }));
    await page.getByRole("button", { name: "Înlocuiește cu scan semnat" }).click();
    const replace = page.getByRole("dialog", { name: "Înlocuiește cu varianta scanată semnată" });
    await replace.getByLabel("Fișiere (PDF, JPG, PNG) *").setInputFiles([
      { name: "semnat-1.pdf", mimeType: "application/pdf", buffer: onePagePdf(["Contract semnat", "pagina 1"]) },
      { name: "semnat-2.png", mimeType: "image/png", buffer: strokePng() },
    ]);
    await replace.getByRole("button", { name: "Înlocuiește", exact: true }).click();
    await page.getByText("CTR-2026-0003 înlocuit cu varianta scanată — marcat ca semnat complet.").waitFor();
    await page.getByRole("main").getByText("Semnat complet", { exact: true }).waitFor();

    await page.goto(`${baseUrl}/contracte/101`);
    await waitForHydration(page.getByRole("button", { name: "Adaugă act adițional" }));
    await page.getByRole("button", { name: "Adaugă act adițional" }).click();
    await page.getByText(/^Act adițional CTR-2026-0001-AA2 creat\.$/).waitFor();
    await page.waitForURL(/\/contracte\/\d+\/edit\/?$/);
    await page.getByLabel("Conținut contract").getByText("ACT ADIȚIONAL NR. 2").waitFor();
  });

  it("starts a contract from a template", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/sabloane-contracte`);
    await waitForSignedInPage(page);
    await waitForHydration(page.getByRole("button", { name: /Contract dezvoltare website/ }));
    await page.getByRole("button", { name: /Contract dezvoltare website/ }).click();
    await page.getByRole("button", { name: "Folosește acest șablon" }).click();
    await page.waitForURL(/\/contracte\/?\?template=tpl-web$/);
    const form = page.getByRole("region", { name: "Contract nou" });
    await expect.poll(() => form.getByPlaceholder("Ex: Contract servicii web 2026").inputValue()).toBe("Contract dezvoltare website");
    expect(addressOf(page)).toBe("/contracte?template=tpl-web");
  });

});

describe.skipIf(!standinUrl)("the customer's contract page against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("shows a company-signed contract's preview without running its script, and a drawn signature completes it", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/c/ctok-102`);
    await page.getByRole("heading", { name: "Contract mentenanță" }).waitFor();
    await expect(page.getByTestId("public-badge").innerText()).resolves.toBe("Așteaptă semnătura ta");
    await waitForHydration(page.getByRole("button", { name: "Preview contract" }));
    await page.getByRole("button", { name: "Preview contract" }).click();
    const frame = page.frameLocator('iframe[title="Preview contract CTR-2026-0002"]');
    await frame.getByText("Obiectul contractului", { exact: false }).waitFor();
    await expect(frame.locator("script").count()).resolves.toBe(0);
    await expect(frame.locator("body[data-script-ran]").count()).resolves.toBe(0);
    await expect(page.evaluate(() => (window as unknown as { __contractPreviewScriptRan?: boolean }).__contractPreviewScriptRan)).resolves.toBeUndefined();
    await page.getByRole("button", { name: "Închide preview" }).click();

    await expect(page.getByRole("tab").count()).resolves.toBe(0);
    await page.getByRole("button", { name: "Semnează contract" }).click();
    await expect(page.getByRole("tab").allTextContents()).resolves.toEqual(["Cu cert digitalInstant", "Încarc PDF semnat", "Pe ecran (simplă)"]);
    await page.getByRole("tab", { name: "Pe ecran (simplă)" }).click();
    await drawOn(page, page.getByLabel("Zonă semnătură"));
    await page.getByRole("button", { name: "Aplică semnătura" }).click();
    await page.getByText("Semnătură aplicată. Mulțumim!").waitFor();
    await page.getByTestId("public-badge").getByText("Semnat de ambele părți").waitFor();
    await expect(page.getByRole("button", { name: "Semnează contract" }).count()).resolves.toBe(0);
    await page.getByRole("link", { name: "Descarcă PDF (semnat de ambele părți)" }).waitFor();
  });

  it("an unknown link shows only the invalid-link message", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/c/nu-exista`);
    await page.getByText("Link invalid sau expirat. Cere o nouă invitație de la firma emitentă.").waitFor();
  });
});
