import { execFileSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import type { Download, Locator, Page } from "playwright-core";
import { afterAll, describe, expect, inject, it } from "vitest";
import { lastTwelveMonths } from "@/lib/docvia/rules";
import { MAX_FRAMED_HTML } from "@/lib/documents/frame-policy";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { useSignedInBrowser, waitForHydration } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const currentMonth = lastTwelveMonths()[0];

async function downloadOf(page: Page, click: () => Promise<unknown>): Promise<{ file: Download; path: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), click()]);
  return { file, path: (await file.path())! };
}

/** The names a real ZIP reader lists in the archive (and its own integrity test passes). */
function zipEntries(path: string): string {
  execFileSync("unzip", ["-tq", path]);
  return execFileSync("unzip", ["-Z1", path], { encoding: "utf8" });
}

async function chooseCurrentMonth(page: Page): Promise<void> {
  await page.getByLabel("Alege luna").selectOption({ label: currentMonth.label });
  await expect.poll(() => page.getByLabel("De la").inputValue()).toBe(currentMonth.from);
}

async function openSection(page: Page, label: string): Promise<Locator> {
  const section = page.getByTestId("docvia-section").filter({ hasText: label });
  await section.getByRole("button", { expanded: false }).first().click();
  return section;
}

/** The company's Docvia page with the current month's expenses opened. */
async function openExpenses(page: Page): Promise<Locator> {
  await page.goto(`${baseUrl}/contabilitate/doc-via`);
  await waitForHydration(page.getByLabel("Alege luna"));
  await chooseCurrentMonth(page);
  return openSection(page, "Cheltuieli");
}

let linkUrl = "";

describe.skipIf(!standinUrl)("Docvia on the company's side", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("creates a protected link, downloads a CSV table and the ZIP, and previews the HTML file without running its script", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/contabilitate/doc-via`);
    const create = page.getByRole("button", { name: "Link nou" });
    await waitForHydration(create);
    await page.getByText(/^Creează primul link pentru contabilul tău/).waitFor();
    await create.click();
    const dialog = page.getByRole("dialog");
    await dialog.getByPlaceholder("ex: Contabil — Cabinet Ionescu").fill("Cabinet Ionescu");
    await dialog.getByLabel("Email contabil").fill("contabil@cabinet.ro");
    await dialog.getByPlaceholder("fără parolă").fill("Secret-1");
    await dialog.getByLabel("Cod pe email").check();
    await dialog.getByRole("button", { name: "Creează linkul" }).click();
    await page.getByText("Link creat — copiază-l și trimite-l contabilului.").waitFor();
    const link = page.getByTestId("docvia-link");
    await expect(link.innerText()).resolves.toContain("parolă + cod email");

    await chooseCurrentMonth(page);
    await page.getByTestId("docvia-section").first().waitFor();
    await page.getByRole("button", { name: "Trimite contabilului" }).click();
    await page.getByText("Linkul a fost trimis contabilului pe email.").waitFor();

    const invoices = await openSection(page, "Facturi emise");
    const table = await downloadOf(page, () => invoices.getByRole("button", { name: "Jurnal de vânzări (CSV)" }).click());
    expect(table.file.suggestedFilename()).toBe(`jurnal_vanzari_${currentMonth.from}_${currentMonth.to}.csv`);
    const rows = (await readFile(table.path, "utf8")).trim().split("\r\n").map((l) => l.split(","));
    expect(rows[0]).toEqual(["Data", "Document", "Client", "Total", "Moneda"]);
    expect(rows.map((r) => r[1])).toContain("FCT-0041");

    const archive = await downloadOf(page, () => page.getByRole("button", { name: "Descarcă tot (ZIP)" }).click());
    expect(archive.file.suggestedFilename()).toBe(`docvia_${currentMonth.from}_${currentMonth.to}.zip`);
    const entries = zipEntries(archive.path);
    expect(entries).toContain("Facturi emise/FCT-0041.pdf");
    expect(entries).toContain("Cheltuieli/");

    const expenses = await openSection(page, "Cheltuieli");
    await expenses.getByRole("button", { name: /^Preview bon-/ }).click();
    const frame = page.getByTitle(/^Previzualizare Bon fiscal/);
    await frame.waitFor();
    await expect(frame.getAttribute("sandbox")).resolves.toBe("");
    await page.frameLocator("iframe[title^='Previzualizare']").getByText("Bon fiscal scanat").waitFor();
    await expect(page.evaluate(() => (window as unknown as { __docviaMarker?: string }).__docviaMarker)).resolves.toBeUndefined();
    await expect(page.frameLocator("iframe[title^='Previzualizare']").locator("body[data-marker]").count()).resolves.toBe(0);
    await page.getByRole("dialog").getByRole("button", { name: "Închide" }).click();

    // The e-mail the stand-in kept carries the link the accountant receives.
    const api = await fetch(`${standinUrl}/__messages`).then((r) => r.json());
    const sent = api.items.find((m: { to: string; link?: string }) => m.to === "contabil@cabinet.ro" && m.link);
    linkUrl = String(sent.link).split("?")[0];
    expect(linkUrl).toMatch(/\/conta\/[\w-]{20,}$/);
  });

  it("previews an HTML proof that names outside images, fonts, styles, frames, media and SVG without requesting any of them", async () => {
    const { page } = session;
    const outside: string[] = [];
    await page.context().route("http://tracker.example/**", (route) => {
      outside.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "text/plain", body: "" });
    });
    const T = "http://tracker.example";
    const proof = `<!doctype html><html><head>
      <link rel="stylesheet" href="${T}/s.css"><link rel="preload" as="image" href="${T}/preload.png"><link rel="prefetch" href="${T}/prefetch">
      <link rel="icon" href="${T}/favicon.ico">
      <style>@import url("${T}/i.css"); @font-face { font-family: Spy; src: url("${T}/f.woff2"); } body { font-family: Spy; background: url("${T}/bg.png"); }</style>
      </head><body><h1>Bon de probă</h1>
      <img src="${T}/p.gif"><img srcset="${T}/s1.png 1x, ${T}/s2.png 2x"><picture><source srcset="${T}/pic.webp"><img src="data:image/gif;base64,R0lGODlhAQABAAAAACw="></picture>
      <object data="${T}/o.pdf"></object><embed src="${T}/e.swf"><iframe src="${T}/frame.html"></iframe>
      <audio src="${T}/a.mp3" autoplay></audio><video poster="${T}/poster.png" src="${T}/v.mp4" autoplay muted></video>
      <svg width="10" height="10"><image href="${T}/svg.png" width="10" height="10"/><use href="${T}/sprite.svg#i"/></svg>
      <img src="${T}/x.svg"></body></html>`;
    await page.route("**/api/contabilitate/doc-via/file/**", (route) =>
      route.fulfill({
        status: 200,
        body: proof,
        headers: { "Content-Type": "text/html; charset=utf-8", "Access-Control-Allow-Origin": new URL(baseUrl).origin, "Access-Control-Allow-Credentials": "true" },
      }),
    );
    try {
      const expenses = await openExpenses(page);
      await expenses.getByRole("button", { name: /^Preview bon-/ }).click();
      const frameElement = page.getByTitle(/^Previzualizare Bon fiscal/);
      await expect(frameElement.getAttribute("sandbox")).resolves.toBe("");
      await page.frameLocator("iframe[title^='Previzualizare']").getByRole("heading", { name: "Bon de probă" }).waitFor();
      const frame = (await (await frameElement.elementHandle())!.contentFrame())!;
      // The frame's load waits for every image, style, font and frame: fetched, or refused by its policy.
      await expect.poll(() => frame.evaluate(() => document.readyState)).toBe("complete");
      await expect.poll(() => frame.evaluate(() => document.fonts.status)).toBe("loaded");
      expect(outside).toEqual([]);
      await page.getByRole("dialog").getByRole("button", { name: "Închide" }).click();
    } finally {
      await page.unroute("**/api/contabilitate/doc-via/file/**");
      await page.context().unroute("http://tracker.example/**");
    }
  });

  it("looks a link up once per load for a signed-in visitor too, valid or not", async () => {
    const { page } = session;
    for (const path of [new URL(linkUrl).pathname, "/conta/no-such-link-000"]) {
      const looks: string[] = [];
      const token = path.split("/")[2];
      const count = (request: { method(): string; url(): string }) => {
        if (request.method() === "GET" && new URL(request.url()).pathname.endsWith(`/docvia/${token}`)) looks.push(request.url());
      };
      page.on("request", count);
      await page.goto(`${baseUrl}${path}`);
      await page.getByText(/^Documente contabile — Demo Construct SRL$|^Link indisponibil$/).waitFor();
      // The visitor's session is restored once the page has started: its end is what could ask again.
      await page.waitForLoadState("networkidle");
      page.off("request", count);
      expect(looks).toHaveLength(1);
    }
  });

  /** Answers every Docvia file with `body` as HTML, counting what the page asks of another host. */
  async function answerFilesWith(page: Page, body: string): Promise<{ outside: string[]; undo: () => Promise<void> }> {
    const outside: string[] = [];
    await page.context().route("http://tracker.example/**", (route) => {
      outside.push(route.request().url());
      return route.fulfill({ status: 200, contentType: "text/plain", body: "" });
    });
    await page.route("**/api/contabilitate/doc-via/file/**", (route) =>
      route.fulfill({
        status: 200,
        body,
        headers: {
          "Content-Type": "text/html; charset=utf-8",
          "Content-Disposition": 'attachment; filename="bon-mare.html"',
          "Access-Control-Allow-Origin": new URL(baseUrl).origin,
          "Access-Control-Allow-Credentials": "true",
          "Access-Control-Expose-Headers": "Content-Disposition",
        },
      }),
    );
    return {
      outside,
      undo: async () => {
        await page.unroute("**/api/contabilitate/doc-via/file/**");
        await page.context().unroute("http://tracker.example/**");
      },
    };
  }

  const T = "http://tracker.example";
  // Outside content after a long run of text, where a large page loads it before its policy applies.
  const LOADERS = `<link rel="stylesheet" href="${T}/s.css"><style>@import url("${T}/i.css");</style><img src="${T}/p.gif"><h1>Bon mare</h1>`;
  const pageOf = (bytes: number) => `${"x".repeat(bytes - LOADERS.length)}${LOADERS}`;

  it.each([
    ["just under the limit is framed under its policy", MAX_FRAMED_HTML, true],
    ["just over the limit is offered as a file", MAX_FRAMED_HTML + 1, false],
    ["of 16 MiB is offered as a file", 16 * 1024 * 1024, false],
  ])("a preview %s, and nothing is asked of another host", async (_label, bytes, framed) => {
    const { page } = session;
    const files = await answerFilesWith(page, pageOf(bytes));
    try {
      const expenses = await openExpenses(page);
      await expenses.getByRole("button", { name: /^Preview bon-/ }).click();
      const dialog = page.getByRole("dialog");
      if (framed) {
        const frameElement = page.getByTitle(/^Previzualizare Bon fiscal/);
        await page.frameLocator("iframe[title^='Previzualizare']").getByRole("heading", { name: "Bon mare" }).waitFor();
        const frame = (await (await frameElement.elementHandle())!.contentFrame())!;
        await expect.poll(() => frame.evaluate(() => document.readyState)).toBe("complete");
      } else {
        await dialog.getByText("Documentul este prea mare pentru previzualizare. Descarcă-l ca fișier.").waitFor();
        expect(await dialog.locator("iframe").count()).toBe(0);
        const saved = await downloadOf(page, () => dialog.getByRole("button", { name: "Descarcă fișierul" }).click());
        expect(saved.file.suggestedFilename()).toBe("bon-mare.html");
        expect((await readFile(saved.path)).length).toBe(bytes);
      }
      expect(files.outside).toEqual([]);
      await dialog.getByRole("button", { name: "Închide" }).click();
    } finally {
      await files.undo();
    }
  });

  it.each(["__proto__", "constructor"])("shows a file of the kind %s as text under the frame policy", async (kind) => {
    const { page } = session;
    const files = await answerFilesWith(page, `<h1>Fișier ${kind}</h1><img src="${T}/p.gif">`);
    // The listing names one more file of the receipt, of a kind no rule knows.
    await page.route("**/api/contabilitate/doc-via/documents**", async (route) => {
      const answer = await route.fetch();
      const listing = await answer.json();
      for (const category of Object.values(listing.categories) as { items: { files: unknown[] }[] }[]) {
        for (const item of category.items) item.files.push({ kind, label: `ciudat-${kind}`, on_demand: false });
      }
      await route.fulfill({ response: answer, json: listing });
    });
    try {
      const expenses = await openExpenses(page);
      await expenses.getByRole("button", { name: `Preview ciudat-${kind}` }).first().click();
      const frameElement = page.getByTitle(/^Previzualizare /);
      await page.frameLocator("iframe[title^='Previzualizare']").getByRole("heading", { name: `Fișier ${kind}` }).waitFor();
      // Through the policy's srcdoc, with no scripts and no origin: never a blob of this page.
      await expect(frameElement.getAttribute("sandbox")).resolves.toBe("");
      await expect(frameElement.getAttribute("src")).resolves.toBeNull();
      await expect(frameElement.getAttribute("srcdoc")).resolves.toContain("Content-Security-Policy");
      const frame = (await (await frameElement.elementHandle())!.contentFrame())!;
      await expect.poll(() => frame.evaluate(() => document.readyState)).toBe("complete");
      expect(files.outside).toEqual([]);
      await page.getByRole("dialog").getByRole("button", { name: "Închide" }).click();
    } finally {
      await page.unroute("**/api/contabilitate/doc-via/documents**");
      await files.undo();
    }
  });
});

describe.skipIf(!standinUrl)("the accountant's page", () => {
  let browser: BrowserSession | undefined;
  afterAll(async () => {
    await browser?.close();
  });

  it("unlocks with the password and the e-mailed code, downloads the ZIP, keeps the session on reload and asks again in a new tab", async () => {
    expect(linkUrl).not.toBe("");
    browser = await openBrowser({ width: 1280, height: 800 });
    const { page, context } = browser;
    // The link points at the desktop program's origin; the same page is served here.
    const path = new URL(linkUrl).pathname;
    await page.goto(`${baseUrl}${path}?from=${currentMonth.from}&to=${currentMonth.to}`);
    await page.getByText("Documente contabile — Demo Construct SRL").waitFor();
    expect(new URL(page.url()).pathname).toContain("/conta/");
    const sendCode = page.getByRole("button", { name: "Trimite cod" });
    await waitForHydration(sendCode);
    await page.getByLabel("Parolă").fill("Secret-1");
    await expect(page.getByRole("button", { name: "Deblochează documentele" }).isDisabled()).resolves.toBe(true);
    await sendCode.click();
    await page.getByText("Codul a fost trimis (valabil 10 minute).").waitFor();
    await page.getByRole("button", { name: "Retrimite codul" }).waitFor();
    await page.getByLabel("Cod de acces").fill("12a3456");
    await expect(page.getByLabel("Cod de acces").inputValue()).resolves.toBe("123456");
    await page.getByRole("button", { name: "Deblochează documentele" }).click();
    await page.getByText(/— alege perioada, descarcă individual/).waitFor();
    await expect(page.getByLabel("De la").inputValue()).resolves.toBe(currentMonth.from);
    await page.getByTestId("docvia-section").first().waitFor();

    const archive = await downloadOf(page, () => page.getByRole("button", { name: "Descarcă tot (ZIP)" }).click());
    expect(archive.file.suggestedFilename()).toBe(`docvia_${currentMonth.from}_${currentMonth.to}.zip`);
    expect(zipEntries(archive.path)).toContain("Facturi emise/FCT-0041.pdf");

    await page.reload();
    await page.getByText(/— alege perioada, descarcă individual/).waitFor();

    const other = await context.newPage();
    await other.goto(`${baseUrl}${path}`);
    await other.getByRole("button", { name: "Deblochează documentele" }).waitFor();
    await other.close();
  });
});
