import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { pdfDocument } from "../tools/erp-standin/pdf";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { addressOf, signInThroughService, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };

function useOperatorBrowser() {
  let session: BrowserSession | undefined;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
    await signInThroughService(session.page, baseUrl, standinUrl!, OPERATOR);
  });
  afterAll(async () => {
    await session?.close();
  });
  return {
    get page(): Page {
      if (!session) throw new Error("the browser is not open yet");
      return session.page;
    },
  };
}

const card = (page: Page, plate: string) => page.getByRole("article", { name: `Comanda ${plate}` });

async function openCard(page: Page, plate: string) {
  const c = card(page, plate);
  await c.getByRole("button", { name: "Detalii" }).click();
  await c.getByText("Vinietă pentru").waitFor();
  return c;
}

async function openDesk(page: Page) {
  await page.goto(`${baseUrl}/admin/vignete`);
  await waitForSignedInPage(page);
  await page.getByTestId("vignette-order").first().waitFor();
}

describe.skipIf(!standinUrl)("the vignette order desk against the stand-in", () => {
  const session = useOperatorBrowser();

  it("filters, issues a paid order with its PDF, clarifies with a corrected plate, refunds and cancels", async () => {
    const { page } = session;
    await openDesk(page);
    await page.getByLabel("Stare", { exact: true }).selectOption("paid");
    await card(page, "PH4DDD").waitFor();
    await expect(page.getByTestId("vignette-order").count()).resolves.toBe(2);

    const paid = await openCard(page, "B123ABC");
    await paid.getByLabel("Cod / serie vinietă emisă").fill("BG-2026-000123");
    await paid.locator('input[type="file"]').setInputFiles({ name: "vinieta.pdf", mimeType: "application/pdf", buffer: pdfDocument("Vinieta BG") });
    await paid.getByRole("button", { name: "Marchează emisă" }).click();
    await page.getByText("Vinietă emisă și trimisă pe email.").waitFor();
    await card(page, "B123ABC").waitFor({ state: "detached" });

    await page.getByLabel("Stare", { exact: true }).selectOption("emitted");
    const issued = await openCard(page, "B123ABC");
    const href = await issued.getByRole("link", { name: "Descarcă PDF vinietă" }).getAttribute("href");
    const pdf = await fetch(href!);
    expect(pdf.headers.get("content-type")).toBe("application/pdf");
    expect(Buffer.from(await pdf.arrayBuffer()).subarray(0, 5).toString()).toBe("%PDF-");

    await page.getByLabel("Stare", { exact: true }).selectOption("");
    const unclear = await openCard(page, "PH4DDD");
    await unclear.getByRole("button", { name: "Retrimite / schimbă" }).click();
    await unclear.getByLabel("Motiv").selectOption("plate_number");
    await unclear.getByLabel(/Numărul corect/).fill("ph-d 444");
    const clarify = page.waitForRequest((r) => r.url().endsWith("/clarify") && r.method() === "POST");
    await unclear.getByRole("button", { name: "Marchează & trimite" }).click();
    expect((await clarify).postDataJSON()).toMatchObject({ reason: "plate_number", correct_value: "PHD444", send_email: true, send_sms: false });
    await page.getByText("Marcată — clientul a fost notificat.").waitFor();

    const emitted = await openCard(page, "CJ45XYZ");
    await emitted.getByRole("button", { name: "Rambursează" }).click();
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Comandă rambursată.").waitFor();
    await card(page, "CJ45XYZ").getByText("Rambursată", { exact: true }).waitFor();

    const pending = await openCard(page, "IS07MAR");
    await pending.getByRole("button", { name: "Anulează" }).click();
    await page.getByText("Comandă anulată.").waitFor();
    await card(page, "IS07MAR").getByText("Anulată", { exact: true }).waitFor();
  });

  it("saves each settings tab and finds the settings again after a reload", async () => {
    const { page } = session;
    const tab = (name: string) => page.getByRole("tab", { name });

    await tab("Emailuri").click();
    await page.getByRole("cell", { name: "550 Mailbox unavailable", exact: false }).first().waitFor();

    await tab("Setări prețuri").click();
    await page.getByTestId("duration-row").nth(5).waitFor();
    await page.getByRole("button", { name: "+ Adaugă durată" }).click();
    const added = page.getByTestId("duration-row").nth(6);
    await added.getByLabel("Etichetă (ex: 60 zile)").fill("90 zile");
    await added.getByLabel("zile", { exact: true }).fill("90");
    await added.getByLabel(/^Preț/).fill("99.00");
    await page.getByRole("button", { name: "Salvează setările" }).click();
    await page.getByText("Setări salvate.").waitFor();

    await tab("Integrare Vignette ID").click();
    await page.getByLabel("Cheie API sandbox").fill("vid_test_abc");
    await page.getByRole("button", { name: "Salvează", exact: true }).click();
    await page.getByText("Integrare salvată.").waitFor();
    await page.getByRole("button", { name: "Pornește" }).click();
    await page.getByText("Emitere automată pornită").waitFor();

    await tab("Marketing").click();
    await page.getByLabel("Pixel ID / Code (public)").fill("TT-PIXEL-9");
    await page.getByRole("button", { name: "Salvează", exact: true }).click();
    await page.getByText("Marketing salvat.").waitFor();

    await page.reload();
    await waitForSignedInPage(page);
    await tab("Setări prețuri").click();
    await expect(page.getByTestId("duration-row").nth(6).getByLabel("Etichetă (ex: 60 zile)").inputValue()).resolves.toBe("90 zile");
    await tab("Integrare Vignette ID").click();
    await page.getByText("Emitere automată pornită").waitFor();
    await expect(page.getByLabel("Cheie API sandbox").getAttribute("placeholder")).resolves.toContain("cheie salvată");
    await tab("Marketing").click();
    await expect(page.getByLabel("Pixel ID / Code (public)").inputValue()).resolves.toBe("TT-PIXEL-9");
  });
});

describe.skipIf(!standinUrl)("the order alarm in a browser", () => {
  const session = useOperatorBrowser();

  it("rings on any page for a new paid order and takes the operator to the desk", async () => {
    const { page } = session;
    await openDesk(page);
    // The seeded waiting order is taken over first, so only the new one rings.
    const waiting = await openCard(page, "B123ABC");
    await waiting.getByRole("button", { name: "Am văzut, mă ocup" }).click();
    await page.getByText("Marcată ca preluată — nu mai primești SMS de alertă.").waitFor();
    await page.getByRole("button", { name: "Activează alarma" }).click();
    await page.getByRole("button", { name: "Alarmă activă" }).waitFor();

    await page.goto(`${baseUrl}/facturi`);
    await waitForSignedInPage(page);
    await fetch(`${standinUrl}/__vignette/paid-order`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ plate_number: "CJ12NEW" }) });
    const notice = page.getByRole("alertdialog");
    await notice.getByText("COMANDĂ NOUĂ").waitFor();
    await notice.getByText("O comandă plătită așteaptă emiterea.").waitFor();
    await notice.getByText("CJ 12 NEW").waitFor();
    await notice.getByRole("button", { name: "✅ Preluare comandă — oprește alarma" }).click();
    await page.getByRole("heading", { level: 1, name: "Viniete" }).waitFor();
    expect(addressOf(page)).toBe("/admin/vignete");
    await expect(notice.count()).resolves.toBe(0);
  });
});
