import type { Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { routeFakeCardProvider } from "./support/fake-card-provider";
import { addressOf, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };

/** Both vendors' pixel scripts answered on the machine; every request is kept. */
async function routeFakePixels(page: Page): Promise<string[]> {
  const seen: string[] = [];
  for (const pattern of ["https://connect.facebook.net/**", "https://analytics.tiktok.com/**"]) {
    await page.route(pattern, (route) => {
      seen.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "application/javascript", body: "window.__pixelScripts = (window.__pixelScripts || 0) + 1;" });
    });
  }
  return seen;
}

async function asOperator(method: string, path: string, body?: unknown | FormData): Promise<Response> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify(OPERATOR),
  });
  const { access_token } = await login.json();
  const form = body instanceof FormData;
  return fetch(standinUrl + path, {
    method,
    headers: { Authorization: `Bearer ${access_token}`, "X-Client-Type": "desktop", ...(body !== undefined && !form ? { "Content-Type": "application/json" } : {}) },
    body: body === undefined ? undefined : form ? body : JSON.stringify(body),
  });
}

const purchases = (page: Page) =>
  page.evaluate(() => ((window as unknown as { fbq?: { queue?: unknown[][] } }).fbq?.queue ?? []).filter((c) => c[1] === "Purchase").length);

async function signInToOrders(page: Page, slug: string, contact: string) {
  await page.goto(`${baseUrl}/${slug}/cont`);
  const field = page.getByLabel("Email sau telefon");
  await waitForHydration(field);
  await field.fill(contact);
  await page.getByRole("button", { name: "Trimite codul" }).click();
  await page.getByText("Ți-am trimis un cod pe email.").waitFor();
  await page.getByLabel("Cod din 6 cifre").fill("123456");
  await page.getByRole("button", { name: "Intră în cont" }).click();
  await page.getByText(`Conectat ca`).waitFor();
}

describe.skipIf(!standinUrl)("the public toll shop", () => {
  let session: BrowserSession | undefined;
  let pixels: string[] = [];
  beforeAll(async () => {
    session = await openBrowser({ width: 1280, height: 900 });
  });
  beforeEach(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    await session!.context.clearCookies();
    const page = session!.page;
    await page.unrouteAll({ behavior: "ignoreErrors" });
    await routeFakeCardProvider(page);
    pixels = await routeFakePixels(page);
    await page.goto(`${baseUrl}/bulgaria/cont`);
    // A decision is stored so that the banner covers nothing; the consent test clears it.
    await page.evaluate(() => {
      localStorage.clear();
      localStorage.setItem("lom_toll_consent", "denied");
    });
  });
  afterAll(async () => {
    await session?.close();
  });

  it("orders a car with a trailer and SMS in German and lands on the orders page with two orders", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/bulgaria/de`);
    await page.getByRole("heading", { level: 1, name: /Ihre Vignette für Bulgarien/ }).waitFor();
    const next = page.getByRole("button", { name: "Weiter" });
    await waitForHydration(next);
    await next.click();
    await page.getByLabel("Kennzeichen", { exact: true }).fill("M AB 1234");
    await page.getByRole("button", { name: "Zulassungsland" }).click();
    await page.getByPlaceholder("Land suchen…").fill("Bulg");
    await page.getByRole("option", { name: /Bulgarien/ }).click();
    await page.getByText("Sie haben Bulgarien als Zulassungsland gewählt.", { exact: false }).waitFor();
    await page.getByRole("button", { name: "Zulassungsland" }).click();
    await page.getByPlaceholder("Land suchen…").fill("Deutsch");
    await page.getByRole("option", { name: /Deutschland/ }).click();
    await page.getByLabel("Vignette für Anhänger / Wohnwagen hinzufügen").check();
    await page.getByLabel("Kennzeichen des Anhängers").fill("M XY 987");
    await next.click();
    await page.getByPlaceholder("sie@email.de").fill("hans@example.de");
    const phone = page.locator('input[type="tel"]');
    await waitForHydration(phone);
    await phone.fill("+49 151 23456789");
    await page.getByRole("checkbox", { name: /SMS-Bestätigung/ }).check();
    await next.click();
    await page.getByTestId("review").getByText("32.50 EUR").waitFor();
    await page.getByRole("button", { name: "Weiter zur Zahlung" }).click();
    await page.getByTestId("fake-card-field").last().waitFor();
    await page.getByRole("button", { name: "32.50 EUR bezahlen" }).click();
    await page.waitForURL(/\/bulgaria\/cont\/?$/);
    await signInToOrders(page, "bulgaria", "hans@example.de");
    await expect(page.getByTestId("account-order").allInnerTexts()).resolves.toEqual([
      expect.stringMatching(/BG · MXY987[\s\S]*Se emite/),
      expect.stringMatching(/BG · MAB1234[\s\S]*Se emite/),
    ]);
  });

  it("orders a Romanian category C vignette with the VIN from the registry and follows it until issued", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/romania`);
    const category = page.getByRole("combobox");
    await waitForHydration(category);
    await category.selectOption("C");
    await expect(page.getByRole("radiogroup", { name: "Alege durata" }).getByRole("radio").count()).resolves.toBe(4);
    await page.getByRole("button", { name: "Continuă" }).click();
    await page.getByLabel("Număr de înmatriculare").fill("B100LOM");
    const vin = page.getByLabel("Serie de șasiu (VIN)");
    await expect.poll(() => vin.inputValue()).toBe("UU1HSDAG512345678");
    await page.getByRole("button", { name: "Continuă" }).click();
    await page.getByPlaceholder("adresa@email.ro").fill("ion@example.ro");
    await page.getByRole("button", { name: "Continuă" }).click();
    await page.getByRole("button", { name: "Continuă spre plată" }).click();
    await page.getByTestId("fake-card-field").last().waitFor();
    await page.getByRole("button", { name: /^Plătește / }).click();
    await page.waitForURL(/\/romania\/succes\/?\?token=/);
    await expect.poll(() => page.getByTestId("success-icon").innerText()).toBe("🧾");
    const orders = (await (await asOperator("GET", "/admin/vignette/orders?q=B100LOM")).json()) as { id: number }[];
    const form = new FormData();
    form.append("provider_ref", "RO-TEST-1");
    expect((await asOperator("POST", `/admin/vignette/orders/${orders[0].id}/fulfill`, form)).status).toBe(204);
    await expect.poll(() => page.getByTestId("success-icon").innerText(), { timeout: 10_000 }).toBe("✅");
    await page.getByText("RO-TEST-1").waitFor();
    expect(addressOf(page)).toMatch(/^\/romania\/succes\?token=/);
  });

  it("takes the first click after a plate in an unusual format, on the trailer box and on the country picker", async () => {
    const page = session!.page;
    await page.goto(`${baseUrl}/bulgaria`);
    const next = page.getByRole("button", { name: "Continuă" });
    await waitForHydration(next);
    await next.click();
    const plate = page.getByLabel("Număr de înmatriculare");
    const warning = page.getByTestId("plate-format-warning");
    for (const target of [page.getByLabel("Adaugă vinietă pentru remorcă / rulotă"), page.getByRole("button", { name: "Țara de înmatriculare" })]) {
      await plate.fill("");
      await plate.fill("CB1234AB");
      // Clicked with the field still focused: the warning shows on its blur, mid-click.
      await target.click();
      await expect(warning.isVisible()).resolves.toBe(true);
    }
    await expect(page.getByLabel("Adaugă vinietă pentru remorcă / rulotă").isChecked()).resolves.toBe(true);
    await page.getByRole("textbox", { name: "Caută țara…" }).waitFor();
  });

  it("pays a cart of two products with 5 % off, and another tab sees the cart change", async () => {
    const page = session!.page;
    const fill = async (slug: string, plate: string, vinNeeded: boolean) => {
      await page.goto(`${baseUrl}/${slug}`);
      const next = page.getByRole("button", { name: "Continuă" });
      await waitForHydration(next);
      await next.click();
      await page.getByLabel("Număr de înmatriculare").fill(plate);
      if (vinNeeded) await page.getByLabel("Serie de șasiu (VIN)").fill("WVWZZZ1JZ3W386752");
      await next.click();
      await page.getByPlaceholder("adresa@email.ro").fill("ana@example.ro");
      await next.click();
      await page.getByRole("button", { name: "Adaugă în coș (+altă țară −5%)" }).click();
      await page.getByText("✓ Adăugat în coș.").waitFor();
    };
    await fill("bulgaria", "B123ABC", false);
    const other = await session!.context.newPage();
    await other.goto(`${baseUrl}/romania/en`);
    await other.getByTestId("cart-bar").getByText("Cart (1)").waitFor();
    await fill("romania", "B123ABC", true);
    const bar = page.getByTestId("cart-bar");
    await bar.getByText("−5%", { exact: true }).waitFor();
    await other.getByTestId("cart-bar").getByText("Cart (2)").waitFor();
    await bar.getByRole("button", { name: "Plătește tot" }).click();
    const dialog = page.getByRole("dialog", { name: /^Plătește coșul · / });
    await dialog.getByTestId("fake-card-field").last().waitFor();
    await dialog.getByRole("button", { name: /^Plătește / }).click();
    await page.getByText("Plată reușită — vinietele se emit.").waitFor();
    await bar.waitFor({ state: "detached" });
    await other.getByTestId("cart-bar").waitFor({ state: "detached" });
    await other.close();
  });

  it("loads the pixels only after Accept, and a reloaded paid confirmation sends no second Purchase", async () => {
    const page = session!.page;
    await asOperator("PUT", "/admin/vignette/marketing-config", { tiktok_enabled: true, tiktok_pixel_id: "TT-PIXEL-1" });
    await page.evaluate(() => localStorage.removeItem("lom_toll_consent"));
    await page.goto(`${baseUrl}/bulgaria`);
    const accept = page.getByRole("button", { name: "Accept" });
    await waitForHydration(accept);
    expect(pixels).toEqual([]);
    await accept.click();
    await expect.poll(() => pixels.length).toBe(2);
    expect(pixels[0]).toBe("https://connect.facebook.net/en_US/fbevents.js");
    expect(pixels[1]).toMatch(/^https:\/\/analytics\.tiktok\.com\/i18n\/pixel\/events\.js\?sdkid=TT-PIXEL-1/);

    const created = await (
      await fetch(`${standinUrl}/public/vignette/bg/order`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ duration_code: "7d", plate_number: "CB1234AB", plate_country: "BG", vehicle_category: "car", buyer_email: "x@example.com", buyer_phone: "", start: "", locale: "ro" }),
      })
    ).json();
    await fetch(`${standinUrl}/public/vignette/bg/order/${created.token}/confirm`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ payment_intent_id: created.client_secret.split("_secret_")[0] }),
    });
    await page.goto(`${baseUrl}/bulgaria/succes?token=${created.token}`);
    await expect.poll(() => page.getByTestId("success-icon").innerText()).toBe("🧾");
    // Sent to the pixel, or marked as sent when the status came before the pixels: once either way.
    await expect.poll(() => page.evaluate((t) => localStorage.getItem(`lom_pixel_purchase:${t}`), created.token)).toBe("1");
    expect(await purchases(page)).toBeLessThanOrEqual(1);
    await page.reload();
    await expect.poll(() => page.getByTestId("success-icon").innerText()).toBe("🧾");
    await expect.poll(() => pixels.length).toBe(6);
    await expect.poll(() => page.evaluate(() => Boolean((window as unknown as { fbq?: unknown }).fbq))).toBe(true);
    expect(await purchases(page)).toBe(0);
  });

  it("signs in with the code and pays a pending order again through the hosted page", async () => {
    const page = session!.page;
    await signInToOrders(page, "bulgaria", "andrei.pop@example.com");
    const pending = page.getByTestId("account-order").filter({ hasText: "IS07MAR" });
    await pending.getByText("În așteptarea plății").waitFor();
    await pending.getByRole("button", { name: "Reia plata" }).click();
    await page.waitForURL(/\/bulgaria\/succes\/?\?token=/);
    await expect.poll(() => page.getByTestId("success-icon").innerText()).toBe("🧾");
  });

  it("answers from the plate status in the assistant and sends a support signal", async () => {
    const page = session!.page;
    const created = await (
      await fetch(`${standinUrl}/public/vignette/bg/order`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ duration_code: "7d", plate_number: "CT12ABC", plate_country: "RO", vehicle_category: "car", buyer_email: "x@example.com", buyer_phone: "", start: "", locale: "ro" }),
      })
    ).json();
    expect(created.token).toBeTruthy();
    await page.goto(`${baseUrl}/bulgaria`);
    const open = page.getByRole("button", { name: "Asistent comenzi" });
    await waitForHydration(open);
    await open.click();
    const panel = page.getByRole("dialog", { name: "Asistent comenzi" });
    const input = panel.getByLabel("Scrie o întrebare sau numărul…");
    await input.fill("nu am primit vinieta");
    await input.press("Enter");
    await panel.getByText(/Îți poți vedea comenzile aici: \/bulgaria\/cont/).waitFor();
    await input.fill("CT 12 ABC");
    await input.press("Enter");
    await panel.getByText(/Vinieta pentru CT12ABC/).waitFor();
    await panel.getByRole("button", { name: "Trimite semnal la suport" }).click();
    await panel.getByLabel("Mesajul tău").fill("Am plătit și nu am primit vinieta.");
    await panel.getByRole("button", { name: "Trimite", exact: true }).click();
    await panel.getByText("Semnal trimis ✓").waitFor();
    const messages = (await (await fetch(`${standinUrl}/__messages`)).json()).items as { to: string; body: string }[];
    expect(messages.at(-1)).toMatchObject({ to: "suport@lomtoll.ro", body: expect.stringContaining("CT12ABC") });
  });
});
