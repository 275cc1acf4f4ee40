import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { Page } from "playwright-core";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { addressOf, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const PASSWORD = "DemoLom-2026!";
const TWO_FACTOR_USER = "mihai.ionescu@demo.lom.ro";
const OWNER = "ana.popescu@demo.lom.ro";
const BOT_CHECKED_USER = "robot.test@demo.lom.ro";

let session: BrowserSession;

function atPath(path: string) {
  return (url: URL) => url.pathname.replace(/\/+$/, "") === path;
}

async function fillSignIn(page: Page, email: string) {
  await waitForHydration(page.getByRole("button", { name: "Autentificare" }));
  await page.getByLabel("Email sau telefon").fill(email);
  await page.getByLabel("Parolă", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Autentificare" }).click();
}

// Toasts sit over the user menu's button, and one under the pointer never times out.
async function clearToasts(page: Page) {
  const toasts = page.locator("[data-sonner-toast]");
  for (let i = 0; i < 10 && (await toasts.count()) > 0; i++) {
    await toasts
      .first()
      .getByRole("button", { name: "Close toast" })
      .click({ timeout: 5_000 })
      .catch(() => undefined);
  }
  await page.mouse.move(700, 880);
  await expect.poll(() => toasts.count(), { timeout: 15_000 }).toBe(0);
}

async function openUserMenu(page: Page) {
  await clearToasts(page);
  await page.getByRole("button", { name: "Meniul utilizatorului" }).click();
  return page.getByRole("menu");
}

describe.skipIf(!standinUrl)("sign-in in the browser against the stand-in service", () => {
  beforeAll(async () => {
    session = await openBrowser({ width: 1400, height: 900 });
  });

  afterAll(async () => {
    await session?.close();
  });

  beforeEach(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    await session.context.clearCookies();
  });

  it("signs in with the six-digit code, lands on the dashboard, switches company and signs out", async () => {
    const page = await session.context.newPage();
    await page.goto(`${baseUrl}/login`);
    await fillSignIn(page, TWO_FACTOR_USER);

    await page.getByText("Verificare în doi pași").waitFor();
    const code = page.getByRole("textbox");
    await code.fill("000000");
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Cod invalid. Reîncearcă.").waitFor();
    await expect(code.inputValue()).resolves.toBe("");

    await code.fill("123456");
    await page.getByRole("button", { name: "Confirmă" }).click();
    await page.waitForURL(atPath("/dashboard"), { timeout: 20_000 });
    await page.getByText("Bun venit, Ionescu Mihai!").waitFor();

    let menu = await openUserMenu(page);
    await menu.getByText("Demo Construct SRL · CUI RO16000001").waitFor();
    await menu.getByRole("menuitem", { name: "Agro Demo SRL" }).click();
    await page.getByText("Firmă selectată.").waitFor();
    await page.keyboard.press("Escape");
    menu = await openUserMenu(page);
    await menu.getByText("Agro Demo SRL · CUI RO16000002").waitFor();

    await menu.getByRole("menuitem", { name: "Deconectează-te" }).click();
    await page.waitForURL(atPath("/login"), { timeout: 20_000 });

    // The service ended the session: a fresh load does not restore it.
    await page.goto(`${baseUrl}/dashboard`);
    await page.waitForURL(atPath("/login"), { timeout: 20_000 });
    expect(addressOf(page)).toBe("/login?next=%2Fdashboard");
    await page.close();
  });

  it("goes to the page named in next, and to the dashboard when next names another site", async () => {
    const page = await session.context.newPage();
    await page.goto(`${baseUrl}/login?next=${encodeURIComponent("//evil.example/x")}`);
    await fillSignIn(page, OWNER);
    await page.waitForURL(atPath("/dashboard"), { timeout: 20_000 });

    await page.goto(`${baseUrl}/login?next=${encodeURIComponent("/setari/cont")}`);
    await page.waitForURL(atPath("/setari/cont"), { timeout: 20_000 });
    await page.getByRole("heading", { level: 1, name: "Cont & firmă" }).waitFor();
    await page.getByText("Popescu Ana Maria – ana.popescu@demo.lom.ro").waitFor();
    await page.getByText("Demo Construct SRL, București, Str. Exemplului nr. 10").waitFor();
    await page.close();
  });

  it("passes the slider challenge when the service suspects a bot", async () => {
    const page = await session.context.newPage();
    await page.goto(`${baseUrl}/login`);
    await fillSignIn(page, BOT_CHECKED_USER);
    await page.getByText("Confirmă că nu ești robot pentru a continua autentificarea.").waitFor();

    // The slot is drawn into the picture; read where it sits, as a person would see it.
    const picture = page.locator('img[src^="data:image/svg+xml"]').first();
    await picture.waitFor();
    const src = (await picture.getAttribute("src"))!;
    const svg = Buffer.from(src.split(",")[1], "base64").toString("utf8");
    const slotX = Number(/<rect x="(\d+)"[^>]*fill="#000"/.exec(svg)![1]);
    const width = Number(/width="(\d+)"/.exec(svg)![1]);
    const pieceSize = 48;

    const handle = page.getByTestId("slider-handle");
    const box = (await picture.boundingBox())!;
    const start = (await handle.boundingBox())!;
    const progress = slotX / (width - pieceSize);
    const targetX = box.x + 22 + progress * (box.width - 44);
    const y = start.y + start.height / 2;
    await page.mouse.move(start.x + start.width / 2, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(start.x + 22 + ((targetX - start.x - 22) * i) / 10, y);
    await page.mouse.up();

    await page.waitForURL(atPath("/dashboard"), { timeout: 20_000 });
    await page.getByText("Bun venit, Test Robot!").waitFor();
    await page.close();
  });
});
