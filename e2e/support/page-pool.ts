import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { launchChromium } from "./chromium";
import { builtPages } from "./page-checks";
import { DEMO_OPERATOR, DEMO_OWNER, signInThroughService, signInToPortal, switchCompany } from "./session";

const BLANK_TILE = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

/** The size most users run the window at. */
export const USUAL = { width: 1400, height: 900 };

// Pages of one record, each with a record the seed holds.
export const RECORD_PAGES = [
  "/agenda/1",
  "/contracte/101",
  "/contracte/101/edit",
  "/oferte/1/edit",
  "/oportunitati/1",
  "/proiecte/1",
  "/tichete/1",
  "/transport/curse/1",
  "/transport/flota/1",
  "/transport/soferi/1",
];

// The client portal, signed in as the seed's portal customer.
export const PORTAL_PAGES = ["/portal", "/portal/facturi", "/portal/plati", "/portal/oferte", "/portal/contracte", "/portal/profil"];

/** The browser's switches for WebGL on the software renderer, which the farm map draws with. */
export const WEBGL_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];

/** Browser pages signed in by `signIn`, lent to one test at a time. */
export function usePagePool(size: number, signIn: (page: Page) => Promise<void>, browserArgs: string[] = []) {
  let browser: Browser | undefined;
  const free: Page[] = [];
  const waiting: ((page: Page) => void)[] = [];
  beforeAll(async () => {
    browser = await launchChromium(browserArgs);
    await Promise.all(
      Array.from({ length: size }, async () => {
        const context = await browser!.newContext({ viewport: USUAL, locale: "ro-RO" });
        const page = await context.newPage();
        await page.route("https://tile.openstreetmap.org/**", (route) => route.fulfill({ status: 200, contentType: "image/png", headers: { "Access-Control-Allow-Origin": "*" }, body: BLANK_TILE }));
        // Leaving an editor it thinks unsaved asks first; a visit always leaves.
        page.on("dialog", (dialog) => void (dialog.type() === "beforeunload" ? dialog.accept() : dialog.dismiss()));
        await signIn(page);
        free.push(page);
      }),
    );
  });
  afterAll(async () => {
    await browser?.close();
  });
  return async <T>(use: (page: Page) => Promise<T>): Promise<T> => {
    const page = free.pop() ?? (await new Promise<Page>((lend) => waiting.push(lend)));
    try {
      return await use(page);
    } finally {
      const next = waiting.shift();
      if (next) next(page);
      else free.push(page);
    }
  };
}

export type Lend = ReturnType<typeof usePagePool>;

/** The lists merged so that each one's items are spread evenly: every pool has work from the start. */
export function spread<T>(...lists: T[][]): T[] {
  return lists
    .flatMap((list) => list.map((item, i) => ({ item, at: (i + 0.5) / list.length })))
    .sort((a, b) => a.at - b.at)
    .map(({ item }) => item);
}

/** A page a walk visits, on a browser of the right user, and what shows when it is drawn. */
export type Visit = { path: string; lend: Lend; ready?: string };

/**
 * Every page a walk visits, each lent a signed-in browser of its user: the company's pages as its
 * owner (`owner` browsers), the farm's as the owner of the seed's farm, the operators' pages as an
 * operator, the client portal as its customer. LOM_WALK_PAGES (a pattern of paths) keeps only
 * those pages, for work on their screens. Call it in a describe block (it sets up the browsers).
 */
export function useWalkVisits(baseUrl: string, standinUrl: string, owner: number): { visits: Visit[]; only: RegExp | null } {
  const built = builtPages();
  const asOwner = usePagePool(owner, (page) => signInThroughService(page, baseUrl, standinUrl, DEMO_OWNER));
  // The farm's pages with a farm's data (the seed's other company), and WebGL for its map.
  const asFarmer = usePagePool(
    2,
    async (page) => {
      await signInThroughService(page, baseUrl, standinUrl, DEMO_OWNER);
      await switchCompany(page, baseUrl, "Agro Demo SRL");
    },
    WEBGL_ARGS,
  );
  const asOperator = usePagePool(2, (page) => signInThroughService(page, baseUrl, standinUrl, DEMO_OPERATOR));
  const asCustomer = usePagePool(1, (page) => signInToPortal(page, baseUrl, standinUrl));
  const only = process.env.LOM_WALK_PAGES ? new RegExp(process.env.LOM_WALK_PAGES) : null;
  const visits = spread<Visit>(
    [...built.filter((p) => !p.startsWith("/admin/") && !p.startsWith("/agricultura/")), ...RECORD_PAGES].map((path) => ({ path, lend: asOwner })),
    built.filter((p) => p.startsWith("/agricultura/")).map((path) => ({ path, lend: asFarmer })),
    built.filter((p) => p.startsWith("/admin/")).map((path) => ({ path, lend: asOperator })),
    PORTAL_PAGES.map((path) => ({ path, lend: asCustomer, ready: "main h1" })),
    // A form the address opens: the new contract on a template.
    ["/contracte?template=7"].map((path) => ({ path, lend: asOwner })),
  ).filter((visit) => !only || only.test(visit.path));
  return { visits, only };
}
