// Answers of an unexpected shape or with the names of Object's own keys, in a browser: the page
// shows them as text and stays up, never "Ceva nu a mers bine".
import type { Page, Route } from "playwright-core";
import { describe, expect, inject, it } from "vitest";
import { useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const CRASH_TEXT = "Ceva nu a mers bine";

function answer(route: Route, page: Page, body: unknown) {
  return route.fulfill({
    status: 200,
    contentType: "application/json",
    body: JSON.stringify(body),
    headers: { "Access-Control-Allow-Origin": new URL(page.url()).origin, "Access-Control-Allow-Credentials": "true" },
  });
}

describe.skipIf(!standinUrl)("answers of an unexpected shape", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("shows a project whose links are of the types __proto__, hasOwnProperty and toString", async () => {
    const { page } = session;
    const types = ["__proto__", "hasOwnProperty", "toString"];
    await page.route("**/api/legaturi/project/1/related", (route) =>
      answer(route, page, [
        ...types.map((type, i) => ({ type, items: [{ type, id: i + 1, label: `Legătură ${type}`, subtitle: "", status: type }] })),
        { type: "client", items: [{ type: "client", id: 4, label: "Alfa SRL", subtitle: "", status: "" }] },
      ]),
    );
    await page.route("**/api/legaturi/project/1/timeline**", (route) =>
      answer(
        route,
        page,
        types.map((action) => ({ action, context: null, success: true, occurred_at: new Date().toISOString(), user: "Ana" })),
      ),
    );
    try {
      await page.goto(`${baseUrl}/proiecte/1`);
      await waitForSignedInPage(page);
      await page.getByRole("heading", { level: 1, name: "Hală depozit Militari" }).waitFor();
      const links = page.getByRole("region", { name: "Conexiuni" });
      for (const type of types) await links.getByText(`Legătură ${type}`).waitFor();
      await links.getByRole("link", { name: "Alfa SRL", exact: true }).waitFor();
      const hrefs = await links.getByRole("link").evaluateAll((all) => all.map((a) => a.getAttribute("href")));
      expect(hrefs.every((href) => href === "/clienti" || href === "/clienti/")).toBe(true);
      expect(await page.getByText(CRASH_TEXT).count()).toBe(0);
    } finally {
      await page.unroute("**/api/legaturi/project/1/related");
      await page.unroute("**/api/legaturi/project/1/timeline**");
    }
  });

  it("shows expenses whose categories are __proto__, constructor and toString", async () => {
    const { page } = session;
    const categories = ["__proto__", "constructor", "toString"];
    const items = categories.map((category, i) => ({
      id: 9000 + i,
      description: `Cheltuială ${category}`,
      category,
      expense_date: "2026-11-03",
      supplier_id: null,
      supplier_name: null,
      reference_document: null,
      amount_no_vat: "100.00",
      vat_amount: "19.00",
      amount_with_vat: "119.00",
      currency: "RON",
      status: "approved",
      is_recurring: false,
    }));
    await page.route("**/api/cheltuieli?**", (route) => answer(route, page, { items, count: items.length }));
    try {
      await page.goto(`${baseUrl}/cheltuieli`);
      await waitForSignedInPage(page);
      const table = page.getByRole("table");
      for (const category of categories) {
        const row = table.getByRole("row").filter({ hasText: `Cheltuială ${category}` });
        await row.getByRole("cell", { name: category, exact: true }).waitFor();
      }
      expect(await page.getByText(CRASH_TEXT).count()).toBe(0);
    } finally {
      await page.unroute("**/api/cheltuieli?**");
    }
  });

  it("shows an import's error rows that are objects and a bank connection without accounts", async () => {
    const { page } = session;
    await page.route("**/api/import/produse", (route) =>
      answer(route, page, { created: 1, updated: 0, errors: 2, error_rows: [{ row: 2, error: "Preț lipsă" }, "Rândul 3: cod dublat"] }),
    );
    await page.route("**/api/integrations/open-banking/status", (route) =>
      answer(route, page, { configured: false, connections: [{ id: 9, institution_id: "BT", institution_name: "Banca Transilvania", status: "linked" }] }),
    );
    try {
      await page.goto(`${baseUrl}/setari/integrari`);
      await waitForSignedInPage(page);
      await page.getByTestId("bank-connection").getByText("Banca Transilvania").waitFor();
      // The row's button stands beside the block of its title.
      const open = page.getByText("Import din fișier CSV", { exact: true }).locator("xpath=../..").getByRole("button", { name: "Importă" });
      await waitForHydration(open);
      await open.click();
      const dialog = page.getByRole("dialog", { name: "Import din fișier CSV" });
      await dialog.getByLabel("Fișier CSV").setInputFiles({ name: "produse.csv", mimeType: "text/csv", buffer: Buffer.from("cod,nume\nA,B\n") });
      await dialog.getByRole("button", { name: "Importă" }).click();
      const result = dialog.getByTestId("csv-import-result");
      await result.getByText('{"row":2,"error":"Preț lipsă"}').waitFor();
      await result.getByText("Rândul 3: cod dublat").waitFor();
      expect(await page.getByText(CRASH_TEXT).count()).toBe(0);
    } finally {
      await page.unroute("**/api/import/produse");
      await page.unroute("**/api/integrations/open-banking/status");
    }
  });

  // A number where text belongs is shown as its text: the dialog trims and saves it as any text.
  it.each([
    {
      name: "the company dialog",
      screen: "/setari/cont",
      read: "**/api/companies/current",
      body: { name: 7, cui: 16000001, is_vat_payer: true, city: "Cluj", postal_code: 400001 },
      open: async (page: Page) => {
        const opening = page.getByRole("button", { name: /^Date firmă/ });
        await waitForHydration(opening);
        await opening.click();
        return page.getByRole("dialog", { name: "Date firmă" });
      },
      fields: [
        ["Denumire firmă", "7"],
        ["CUI", "16000001"],
        ["Cod poștal", "400001"],
      ],
    },
    {
      name: "the e-mail sender",
      screen: "/setari/comunicare",
      read: "**/api/notificari/email-sender",
      body: { from_name: 5, company_name: 12 },
      open: async (page: Page) => page.getByRole("main"),
      fields: [["Nume expeditor", "5"]],
    },
  ])("shows $name read with numbers for its texts", async ({ screen, read, body, open, fields }) => {
    const { page } = session;
    await page.route(read, (route) => (route.request().method() === "GET" ? answer(route, page, body) : route.continue()));
    try {
      await page.goto(`${baseUrl}${screen}`);
      await waitForSignedInPage(page);
      const area = await open(page);
      for (const [label, value] of fields) await expect.poll(() => area.getByLabel(label, { exact: true }).inputValue()).toBe(value);
      expect(await page.getByText(CRASH_TEXT).count()).toBe(0);
    } finally {
      await page.unroute(read);
    }
  });
});
