import { describe, expect, inject, it } from "vitest";
import { openBrowser } from "./support/chromium";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl)("offers against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("creates an offer for a customer and converts it into an invoice", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/oferte`);
    await waitForSignedInPage(page);
    await page.getByText("2 oferte").waitFor();
    const add = page.getByRole("button", { name: "Adaugă ofertă" });
    await waitForHydration(add);
    await add.click();
    await page.getByRole("combobox", { name: "Client *" }).fill("beta");
    await page.getByRole("option", { name: /Beta Servicii SRL/ }).click();
    await page.getByLabel("Nume rândul 1").fill("Audit rețea");
    await page.getByLabel("Cantitate rândul 1").fill("3");
    await page.getByLabel("Preț rândul 1").fill("33.33");
    await page.getByText("118,99 RON").waitFor();
    await page.getByRole("button", { name: "Salvează ofertă" }).click();
    await page.getByText("Ofertă OF-0003 creată.").waitFor();
    await page.getByText("3 oferte").waitFor();

    await page.getByRole("button", { name: "Acțiuni OF-0003" }).click();
    await page.getByRole("menu").getByRole("menuitem", { name: "Convertește în factură" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Factură FCT-0043 creată din ofertă.").waitFor();
    await page.waitForURL(/\/facturi\/?$/);
    await page.getByTestId("invoice-row").filter({ hasText: "FCT-0043" }).waitFor();

    await page.goto(`${baseUrl}/oferte`);
    const row = page.getByTestId("offer-row").filter({ hasText: "OF-0003" });
    await row.getByText("Facturată").waitFor();
    await expect(row.getByRole("link", { name: "· FCT-0043" }).getAttribute("href")).resolves.toMatch(/^\/facturi\/?\?edit=\d+$/);
  });

  it("edits an offer's content and positions, keeps them after a reload and previews the saved offer without its scripts", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/oferte/1/edit`);
    await page.getByRole("heading", { name: "Ofertă OF-0001 — Alfa Distribution SRL" }).waitFor();
    await page.getByTestId("offer-block").first().waitFor();

    // A heading block at the end.
    const addAtEnd = page.getByRole("button", { name: "Adaugă bloc", exact: true });
    await waitForHydration(addAtEnd);
    await addAtEnd.click();
    await page.getByRole("menu", { name: "Tip bloc" }).getByRole("menuitem", { name: "Titlu secțiune" }).click();
    await page.getByLabel("Text titlu").last().fill("Garanție și suport");
    await page.getByText("Modificări nesalvate").waitFor();

    // A bold paragraph after it.
    await addAtEnd.click();
    await page.getByRole("menu", { name: "Tip bloc" }).getByRole("menuitem", { name: "Paragraf" }).click();
    const paragraph = page.getByRole("textbox", { name: "Text paragraf" }).last();
    await paragraph.click();
    await page.keyboard.press("Control+b");
    await page.keyboard.type("Garanție 24 de luni");

    // A third position.
    await page.getByRole("button", { name: "Adaugă poziție" }).click();
    await page.getByLabel("Denumire poziția 3").fill("Configurare NVR");
    await page.getByLabel("Preț poziția 3").fill("250");
    await page.getByText("⚠ Salvează pentru a recalcula totalurile și a regenera PDF-ul.").waitFor();

    await page.getByRole("button", { name: "Salvează", exact: true }).click();
    await page.getByText(/^Salvat la \d{2}:\d{2}$/).waitFor();
    // 4 × 450 + 800 + 250, all at 19 %.
    await page.getByRole("heading", { name: "Poziții ofertă — total: 3.391,50 RON" }).waitFor();

    await page.reload();
    await page.getByLabel("Denumire poziția 3").waitFor();
    await expect(page.getByLabel("Denumire poziția 3").inputValue()).resolves.toBe("Configurare NVR");
    await expect(page.getByLabel("Text titlu").last().inputValue()).resolves.toBe("Garanție și suport");
    await expect(page.getByRole("textbox", { name: "Text paragraf" }).last().locator("strong").innerText()).resolves.toBe("Garanție 24 de luni");

    await page.getByRole("button", { name: "Preview" }).click();
    const dialog = page.getByRole("dialog", { name: "Preview — Oferta OF-0001" });
    const frame = dialog.frameLocator("iframe");
    await frame.getByRole("heading", { name: "Garanție și suport" }).waitFor();
    await expect(frame.locator("strong", { hasText: "Garanție 24 de luni" }).count()).resolves.toBe(1);
    await expect(frame.locator("td", { hasText: "Configurare NVR" }).count()).resolves.toBe(1);
    await expect(frame.locator("body").getAttribute("data-script-ran")).resolves.toBeNull();
  });

  it("shows the whole value of every text field of the offer editor in a 1024 × 700 window", async () => {
    const { page } = session;
    await page.setViewportSize({ width: 1024, height: 700 });
    try {
      await page.goto(`${baseUrl}/oferte/1/edit`);
      await waitForSignedInPage(page);
      await page.getByLabel("Denumire poziția 1").waitFor();
      const cut = await page.evaluate(() => {
        const measure = document.createElement("canvas").getContext("2d")!;
        return (Array.from(document.querySelectorAll("main input")) as HTMLInputElement[])
          .filter((el) => ["text", "email"].includes(el.type) && el.value && el.getBoundingClientRect().width > 0)
          .filter((el) => {
            const style = getComputedStyle(el);
            measure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
            return measure.measureText(el.value).width > el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
          })
          .map((el) => `${el.id || el.getAttribute("aria-label")}: ${el.value}`);
      });
      expect(cut).toEqual([]);
    } finally {
      await page.setViewportSize({ width: 1400, height: 900 });
    }
  });

  it("lets the customer accept the offer by drawing a signature on its public page", async () => {
    const visitor = await openBrowser({ width: 1024, height: 700 });
    try {
      const { page } = visitor;
      await page.goto(`${baseUrl}/o/demo-offer-1`);
      await page.getByRole("heading", { name: "Sistem de supraveghere video" }).waitFor();
      await page.getByRole("link", { name: "Login client" }).waitFor();
      const accept = page.getByRole("button", { name: "Acceptă și semnează" });
      await waitForHydration(accept);
      await accept.click();
      await page.getByRole("radio", { name: /Pe ecran/ }).click();
      const canvas = page.getByTestId("signature-canvas");
      await canvas.waitFor();
      // The pad is attached once its library has loaded.
      await page.waitForFunction(() => {
        const c = document.querySelector<HTMLCanvasElement>("[data-testid=signature-canvas]");
        return c !== null && c.width > 0 && c.style.touchAction === "none";
      });
      await page.getByRole("button", { name: "Aplică semnătura" }).click();
      await page.getByText("Desenează semnătura.").waitFor();

      const box = (await canvas.boundingBox())!;
      await page.mouse.move(box.x + 30, box.y + 100);
      await page.mouse.down();
      for (let i = 1; i <= 12; i++) await page.mouse.move(box.x + 30 + i * 20, box.y + 100 + (i % 2 ? -30 : 30), { steps: 3 });
      await page.mouse.up();
      await page.getByRole("button", { name: "Aplică semnătura" }).click();
      await page.getByText("Mulțumim! Oferta a fost acceptată și semnată.").waitFor();
      await page.getByTestId("public-offer-status").getByText("Acceptată").waitFor();
      await expect(page.getByRole("button", { name: "Acceptă și semnează" }).count()).resolves.toBe(0);
      await expect(page.getByRole("button", { name: "Refuză" }).count()).resolves.toBe(0);
    } finally {
      await visitor.close();
    }

    const { page } = session;
    await page.goto(`${baseUrl}/oferte`);
    await page.getByTestId("offer-row").filter({ hasText: "OF-0001" }).getByText("Acceptată").waitFor();
  });
});

describe.skipIf(!standinUrl)("the opportunities board against the stand-in service", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("quick-adds a deal, drags it to another stage, keeps it there after a reload and makes its offer", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/oportunitati`);
    await waitForSignedInPage(page);
    await page.getByTestId("stage-lead").waitFor();
    const quick = page.getByRole("textbox", { name: "Notează rapid o oportunitate" });
    await waitForHydration(quick);
    await quick.fill("Website nou ACME 5.000 lei");
    await quick.press("Enter");
    await page.getByText("Oportunitate adăugată.").waitFor();
    const card = page.getByTestId("stage-lead").getByTestId("opportunity-card").filter({ hasText: "Website nou ACME" });
    await card.getByText("5.000,00 RON").waitFor();
    await page.getByTestId("stage-lead").getByText("2 • 10.000 RON").waitFor();

    // A real pointer drag onto the "Calificat" column.
    const from = (await card.boundingBox())!;
    const to = (await page.getByTestId("stage-qualified").boundingBox())!;
    await page.mouse.move(from.x + from.width / 2, from.y + 10);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 10, from.y + 20, { steps: 4 });
    await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 12 });
    await page.mouse.up();
    await page.getByTestId("stage-qualified").getByTestId("opportunity-card").filter({ hasText: "Website nou ACME" }).waitFor();

    await page.reload();
    const moved = page.getByTestId("stage-qualified").getByTestId("opportunity-card").filter({ hasText: "Website nou ACME" });
    await moved.waitFor();
    await expect(page.getByTestId("stage-lead").getByText("Website nou ACME").count()).resolves.toBe(0);

    // A lead without a customer makes no offer; the seeded customer deal does.
    await expect(moved.getByRole("button", { name: "Generează ofertă" }).count()).resolves.toBe(0);
    const alfa = page.getByTestId("opportunity-card").filter({ hasText: "Website nou Alfa" });
    await alfa.getByRole("button", { name: "Generează ofertă" }).click();
    await page.getByText(/^Ofertă OF-\d{4} generată\.$/).waitFor();
    await alfa.getByText("✓ Convertită în ofertă").waitFor();
  });
});
