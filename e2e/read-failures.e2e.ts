import type { Page, Request } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };

/** The presence ping and the session's renewal write on their own, whatever the screen shows. */
const BACKGROUND = ["/api/stats/ping", "/api/auth/"];

/** The service's writes the page sends from now on. */
function watchWrites(page: Page): Request[] {
  const writes: Request[] = [];
  page.on("request", (request) => {
    const url = request.url();
    if (request.method() !== "GET" && url.includes("/api/") && !BACKGROUND.some((path) => url.includes(path))) writes.push(request);
  });
  return writes;
}

/** The service answering the read of `path` with a 500 and no detail of its own, until the returned undo runs. */
async function breakRead(page: Page, path: string): Promise<() => Promise<void>> {
  const pattern = `**/api${path}`;
  await page.route(pattern, (route) =>
    route.request().method() === "GET" ? route.fulfill({ status: 500, contentType: "application/json", body: "{}" }) : route.continue(),
  );
  return () => page.unroute(pattern);
}

async function open(page: Page, path: string) {
  await page.goto(`${baseUrl}${path}`);
  await waitForSignedInPage(page);
}

/** The screen with its read failing: its failure shows, no save is offered, nothing is written; the retry reads again. */
async function failsThenRetries(page: Page, [screen, read, save, shown]: readonly [string, string, string, string]) {
  const writes = watchWrites(page);
  const undo = await breakRead(page, read);
  await open(page, screen);
  const alert = page.getByRole("main").getByRole("alert").filter({ hasText: "Eroare la încărcare." });
  await alert.waitFor();
  await expect(page.getByRole("button", { name: save, exact: true }).count()).resolves.toBe(0);
  await expect(page.getByText(shown).count()).resolves.toBe(0);
  expect(writes.map((w) => `${w.method()} ${w.url()}`)).toEqual([]);

  await undo();
  await page.getByRole("button", { name: "Încearcă din nou" }).click();
  await page.getByRole("button", { name: save, exact: true }).first().waitFor();
  await expect(alert.count()).resolves.toBe(0);
  expect(writes).toEqual([]);
}

describe.skipIf(!standinUrl)("a failed read against the stand-in", () => {
  describe("the operator's screens", () => {
    const session = useSignedInBrowser(baseUrl, standinUrl!, OPERATOR);

    it.each([
      ["/admin/sms", "/admin/platform-sms", "Salvează", "SMS trimise"],
      ["/admin/recaptcha", "/admin/recaptcha", "Salvează", "Site key (public)"],
    ] as const)("%s shows the failure, offers no save and writes nothing; a retry reads again", async (...screen) => {
      await failsThenRetries(session.page, screen);
    });

    it("/admin/push tells the failed count instead of zero devices", async () => {
      const { page } = session;
      const undo = await breakRead(page, "/admin/push/stats");
      await open(page, "/admin/push");
      await page.getByRole("main").getByRole("alert").filter({ hasText: "Eroare la încărcare." }).waitFor();
      await expect(page.getByText("Total active").count()).resolves.toBe(0);
      await expect(page.getByRole("button", { name: /Trimite la \d+ dispozitive/ }).count()).resolves.toBe(0);
      await undo();
    });
  });

  describe("a company's screens", () => {
    const session = useSignedInBrowser(baseUrl, standinUrl!);

    it("/setari/portal-clienti shows the failure, offers no save and writes nothing; a retry reads again", async () => {
      await failsThenRetries(session.page, ["/setari/portal-clienti", "/companies/current/settings", "Salvează modificările", "Link public"]);
    });

    // A record that is not there is told so; any other failure of its read is a failure, with a retry that finds it.
    it.each([
      ["/proiecte/1", "/proiecte/1", "Proiectul nu a fost găsit."],
      ["/tichete/1", "/tichete/1", "Tichetul nu a fost găsit."],
      ["/oportunitati/1", "/oportunitati/1", "Oportunitatea nu a fost găsită."],
    ] as const)("%s tells a missing record from a failed read", async (screen, read, missing) => {
      const { page } = session;
      const main = page.getByRole("main");
      await page.route(`**/api${read}`, (route) =>
        route.request().method() === "GET" ? route.fulfill({ status: 404, contentType: "application/json", body: JSON.stringify({ detail: "Nu există." }) }) : route.continue(),
      );
      await page.goto(`${baseUrl}${screen}`);
      await main.getByText(missing).waitFor();
      await expect(main.getByRole("button", { name: "Încearcă din nou" }).count()).resolves.toBe(0);
      await page.unroute(`**/api${read}`);

      const undo = await breakRead(page, read);
      await page.goto(`${baseUrl}${screen}`);
      await main.getByRole("alert").filter({ hasText: "Eroare la încărcare." }).waitFor();
      await expect(main.getByText(missing).count()).resolves.toBe(0);
      await undo();
      await main.getByRole("button", { name: "Încearcă din nou" }).click();
      await main.getByRole("heading", { level: 1 }).first().waitFor();
      await expect(main.getByRole("alert").filter({ hasText: "Eroare la încărcare." }).count()).resolves.toBe(0);
    });

    // A record that is not there is not a passing fault: no retry could find it.
    it.each([
      {
        name: "/transport/flota/9999",
        screen: "/transport/flota/9999",
        open: async () => undefined,
        text: "Vehiculul nu a fost găsit.",
        back: (page: Page) => page.getByRole("link", { name: "Înapoi la flotă" }),
      },
      {
        name: "/oferte/9999/edit",
        screen: "/oferte/9999/edit",
        open: async () => undefined,
        text: "Oferta nu a fost găsită.",
        back: (page: Page) => page.getByRole("main").getByRole("link", { name: "Oferte" }),
      },
      {
        name: "/transport/soferi/9999",
        screen: "/transport/soferi/9999",
        open: async () => undefined,
        text: "Șoferul nu a fost găsit.",
        back: (page: Page) => page.getByRole("link", { name: "Înapoi la șoferi" }),
      },
      {
        name: "the stock count dialog",
        screen: "/inventariere",
        prepare: async (page: Page) => {
          const count = { id: 8, number: "INV-8", count_date: "2026-12-01", warehouse_code: "MAG-1", status: "draft", items: [] };
          await page.route(
            (url) => url.pathname === "/api/inventariere",
            (route) => (route.request().method() === "GET" ? route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ items: [count], count: 1 }) }) : route.continue()),
          );
          await page.route("**/api/inventariere/8", (route) => route.fulfill({ status: 404, contentType: "application/json", body: JSON.stringify({ detail: "Inventarierea nu a fost găsită.", code: "not_found" }) }));
        },
        open: async (page: Page) => {
          const opening = page.getByTestId("count-row").getByRole("button", { name: "Deschide" });
          await waitForHydration(opening);
          await opening.click();
        },
        text: "Inventarierea nu a fost găsită.",
        back: (page: Page) => page.getByRole("dialog").getByRole("button", { name: "Închide" }),
      },
      {
        name: "the received invoice's preview",
        screen: "/facturi-furnizori",
        prepare: async (page: Page) => {
          await page.route("**/api/facturi-furnizori/*/preview", (route) => route.fulfill({ status: 404, contentType: "application/json", body: JSON.stringify({ detail: "Factura furnizor nu a fost găsită.", code: "not_found" }) }));
        },
        open: async (page: Page) => {
          const preview = page.getByRole("button", { name: "Previzualizare" }).first();
          await waitForHydration(preview);
          await preview.click();
        },
        text: "Factura furnizor nu a fost găsită.",
        back: (page: Page) => page.getByRole("dialog").getByRole("button", { name: "Închide" }),
      },
    ])("$name shows only its not-found text and the way back, never a retry", async (c) => {
      const { page } = session;
      try {
        await c.prepare?.(page);
        // A missing record's page has no heading to wait for: its way back shows once it is drawn.
        await page.goto(`${baseUrl}${c.screen}`);
        await c.open(page);
        await page.getByRole("alert").filter({ hasText: c.text }).waitFor();
        await c.back(page).waitFor();
        await expect(page.getByRole("button", { name: "Încearcă din nou" }).count()).resolves.toBe(0);
      } finally {
        await page.unrouteAll();
      }
    });

    it("/transport/curse/9999 leaves only the way back: no failure text, no retry", async () => {
      const { page } = session;
      const read = page.waitForResponse((response) => new URL(response.url()).pathname === "/api/transport/curse/9999/detaliu");
      await page.goto(`${baseUrl}/transport/curse/9999`);
      await expect(read.then((response) => response.status())).resolves.toBe(404);
      const main = page.getByRole("main");
      await main.getByRole("link", { name: "Înapoi la curse" }).waitFor();
      await main.getByRole("status").waitFor({ state: "detached" });
      await expect(main.innerText().then((text) => text.trim())).resolves.toBe("Înapoi la curse");
      await expect(page.getByRole("button", { name: "Încearcă din nou" }).count()).resolves.toBe(0);
    });

    it("/driver tells an account without a driver so, once, instead of an empty trip list", async () => {
      const { page } = session;
      await page.goto(`${baseUrl}/driver`);
      const refusal = page.getByRole("alert").filter({ hasText: "Contul nu este asociat unui șofer." });
      await refusal.waitFor();
      await expect(refusal.count()).resolves.toBe(1);
      await expect(page.getByText("Nicio cursă activă. Bună treabă!").count()).resolves.toBe(0);
      await expect(page.getByRole("button", { name: "Începe pauză" }).count()).resolves.toBe(0);
    });
  });
});
