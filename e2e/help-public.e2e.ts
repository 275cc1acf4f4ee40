import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { XMLParser } from "fast-xml-parser";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { openBrowser, type BrowserSession } from "./support/chromium";
import { REPO_ROOT } from "./support/servers";
import { addressOf, signInThroughService, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");

const OUT = resolve(REPO_ROOT, "out");
const exported = (path: string) => readFileSync(resolve(OUT, path), "utf8");
const OPERATOR = { email: "operator@demo.lom.ro", password: "DemoLom-2026!" };
const TWO_FACTOR = { email: "mihai.ionescu@demo.lom.ro", password: "DemoLom-2026!" };

type Url = { loc: string; changefreq: string; priority: number | string; "xhtml:link"?: { "@_hreflang": string; "@_href": string }[] };

function urls(xml: string): Url[] {
  const parser = new XMLParser({ ignoreAttributes: false, isArray: (name) => name === "url" || name === "xhtml:link", parseTagValue: false });
  return parser.parse(xml).urlset.url as Url[];
}

describe("the exported public files", () => {
  it("sitemap.xml lists the public pages and the help articles outside the admin zone", () => {
    const list = urls(exported("sitemap.xml"));
    expect(list).toHaveLength(124);
    expect(list.slice(0, 5).map((u) => [new URL(u.loc).pathname, u.priority])).toEqual([
      ["/", "1"],
      ["/ajutor", "0.9"],
      ["/confidentialitate", "0.3"],
      ["/termeni", "0.3"],
      ["/support", "0.3"],
    ]);
    expect(list.slice(5).every((u) => u.changefreq === "monthly" && ["0.7", "0.4"].includes(String(u.priority)))).toBe(true);
    expect(list.find((u) => u.loc.endsWith("/ajutor/facturi"))?.priority).toBe("0.7");
    expect(list.some((u) => u.loc.includes("/ajutor/admin-"))).toBe(false);
  });

  it("sitemap-toll.xml lists 30 shop pages with eleven alternates each", () => {
    const list = urls(exported("sitemap-toll.xml"));
    expect(list).toHaveLength(30);
    expect(new URL(list[0].loc).pathname).toBe("/bulgaria");
    expect(list[0].priority).toBe("1.0");
    expect(new URL(list[29].loc).pathname).toBe("/trecere-pod/bg");
    for (const u of list) expect(u["xhtml:link"]).toHaveLength(11);
  });

  it("both robots files read line by line", () => {
    const robots = exported("robots.txt").split("\n");
    expect(robots.slice(0, 3)).toEqual(["User-Agent: *", "Allow: /", "Allow: /ajutor"]);
    expect(robots.filter((l) => l.startsWith("Disallow: ")).length).toBe(25);
    expect(robots.at(-2)).toMatch(/^Sitemap: https?:\/\/.+\/sitemap\.xml$/);
    const toll = exported("robots-toll.txt").split("\n");
    expect(toll.slice(0, 6)).toEqual([
      "User-agent: *",
      "Allow: /",
      "",
      "# Pagini tranzacționale, fără valoare în index (și cu token în URL).",
      "Disallow: /*/succes",
      "Disallow: /*/cont",
    ]);
  });

  it("an article page carries its head and parsable structured data; every article has its own page", () => {
    const html = exported("ajutor/facturi/index.html");
    const json = /<script type="application\/ld\+json">([^<]*)<\/script>/.exec(html)?.[1];
    const graph = JSON.parse(json!)["@graph"];
    expect(graph.map((n: { "@type": string }) => n["@type"])).toEqual(["TechArticle", "FAQPage"]);
    expect(html).toMatch(/<link rel="canonical" href="https?:\/\/[^"]+\/ajutor\/facturi\/"\/>/);
    expect(html).toContain('<meta name="robots" content="index, follow"/>');
    expect(exported("ajutor/contabilitate-jurnal-tva/index.html")).toContain("Jurnal TVA · Ghid LOM");
  });

  it("the local server answers each file at its path with its type", async () => {
    const cases: [string, RegExp][] = [
      ["/robots.txt", /^text\/plain/],
      ["/robots-toll.txt", /^text\/plain/],
      ["/sitemap.xml", /xml/],
      ["/sitemap-toll.xml", /xml/],
      ["/termeni/", /^text\/html/],
      ["/ajutor/facturi/", /^text\/html/],
    ];
    for (const [path, type] of cases) {
      const answer = await fetch(baseUrl + path);
      expect(answer.status, path).toBe(200);
      expect(answer.headers.get("content-type"), path).toMatch(type);
    }
  });
});

describe.skipIf(!standinUrl)("the help centre for a visitor", () => {
  let session: BrowserSession;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
  });
  afterAll(async () => session?.close());

  it("searches, opens an article, answers from the guide and asks to sign in for the AI", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/ajutor`);
    const search = page.getByPlaceholder("Caută în ghid…");
    await waitForHydration(search);
    await search.fill("nir");
    await page.getByText(/\d+ rezultate/).waitFor();
    await page.getByRole("navigation", { name: "Ghiduri" }).getByRole("link", { name: /Recepție \(NIR\)/ }).click();
    await page.waitForURL((url) => url.pathname.replace(/\/+$/, "") === "/ajutor/nir");
    await page.getByRole("heading", { level: 1, name: "Recepție (NIR)" }).waitFor();

    await page.goto(`${baseUrl}/ajutor`);
    const field = page.getByLabel("Întrebare");
    await waitForHydration(field);
    await field.fill("cum emit o factura");
    await field.press("Enter");
    await page.getByText("Din ghid").waitFor();
    await page.getByRole("link", { name: "Vezi ghidul complet" }).waitFor();
    expect(await page.getByRole("button", { name: /Răspuns detaliat cu AI/ }).count()).toBe(0);

    await field.fill("zzzz qqqq");
    await field.press("Enter");
    await page.getByText(/intră în cont ca să întrebi asistentul AI/).waitFor();
  });
});

describe.skipIf(!standinUrl)("the help centre and the drawer for a signed-in user", () => {
  const session = useSignedInBrowser(baseUrl, standinUrl!);

  it("asks the AI from an article and sees its sources", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/ajutor/facturi`);
    await page.getByRole("link", { name: "Înapoi în aplicație" }).waitFor();
    const field = page.getByLabel("Întrebare");
    await waitForHydration(field);
    await field.fill("cum emit o factura");
    await field.press("Enter");
    await page.getByRole("button", { name: /Răspuns detaliat cu AI/ }).click();
    await page.getByText("Asistent AI").waitFor();
    await page.getByText("Surse din ghid").waitFor();
    await page.getByTestId("help-ai-answer").getByRole("link").first().waitFor();
  });

  it("the help drawer answers from the guide in its assistant box", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/facturi`);
    await waitForSignedInPage(page);
    const opener = page.getByRole("button", { name: "Ajutor pentru pagina curentă" });
    await waitForHydration(opener);
    await opener.click();
    const drawer = page.getByRole("dialog");
    await drawer.getByRole("heading", { name: "Facturi: cum emiți o factură" }).waitFor();
    const field = drawer.getByLabel("Întrebare");
    await field.fill("cum adaug un client");
    await field.press("Enter");
    await drawer.getByText("Din ghid").waitFor();
  });
});

describe.skipIf(!standinUrl)("the documentation editor", () => {
  let session: BrowserSession;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
    await signInThroughService(session.page, baseUrl, standinUrl!, OPERATOR);
  });
  afterAll(async () => session?.close());

  it("an operator rewrites an article, sees it in the help centre after a reload, then reverts it", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/admin/docs`);
    const search = page.getByPlaceholder("Caută articol…");
    await waitForHydration(search);
    await search.fill("/nir");
    await page.getByRole("button", { name: /Recepție \(NIR\)/ }).click();
    const title = page.getByLabel("Titlu", { exact: true });
    await title.fill("Recepția mărfii pas cu pas");
    await page.getByRole("button", { name: "Salvează" }).click();
    await page.getByText("Salvat. Apare instant în /ajutor.").waitFor();
    await page.getByText("modificat").waitFor();

    await page.goto(`${baseUrl}/ajutor/nir`);
    await page.reload();
    await page.getByRole("heading", { level: 1, name: "Recepția mărfii pas cu pas" }).waitFor();

    await page.goto(`${baseUrl}/admin/docs`);
    await waitForHydration(page.getByPlaceholder("Caută articol…"));
    await page.getByPlaceholder("Caută articol…").fill("/nir");
    await page.getByRole("button", { name: /Recepție \(NIR\).*modificat/ }).click();
    await page.getByRole("button", { name: "Revino la implicit" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Revenit la varianta implicită.").waitFor();
    await page.getByText("modificat").waitFor({ state: "detached" });
  });
});

describe.skipIf(!standinUrl)("the landing page", () => {
  let session: BrowserSession;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    session = await openBrowser({ width: 1400, height: 900 });
  });
  afterAll(async () => session?.close());

  it("signs in the two-factor account in its dialog and stays on the page", async () => {
    const { page } = session;
    await page.goto(`${baseUrl}/`);
    const open = page.getByRole("button", { name: "Autentificare" }).first();
    await waitForHydration(open);
    await open.click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("Bine ai revenit").waitFor();
    await dialog.getByLabel("Email sau telefon").fill(TWO_FACTOR.email);
    await dialog.getByLabel("Parolă", { exact: true }).fill(TWO_FACTOR.password);
    await dialog.getByRole("button", { name: "Autentificare" }).click();
    await dialog.getByText("Verificare în doi pași").waitFor();
    await dialog.getByLabel("Cod").fill("123456");
    await dialog.getByRole("button", { name: "Confirmă" }).click();
    await page.getByText("Bun venit, Ionescu Mihai!").waitFor();
    await page.getByRole("link", { name: "Mergi la Dashboard" }).waitFor();
    expect(addressOf(page)).toBe("/");
    expect(await page.getByLabel("Contul tău").textContent()).toBe("IM");
  });
});
