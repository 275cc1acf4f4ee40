import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { launchChromium } from "./chromium";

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
