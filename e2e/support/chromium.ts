import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";

export const CHROMIUM_PATH = process.env.LOM_CHROMIUM_BIN ?? "/usr/bin/chromium";

/** Debian's Chromium, headless, with everything that would reach the network switched off. */
export function launchChromium(extraArgs: string[] = []): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      ...extraArgs,
    ],
  });
}

export interface BrowserSession {
  browser: Browser;
  context: BrowserContext;
  page: Page;
  close: () => Promise<void>;
}

/** A fresh browser with one page of the given size. */
export async function openBrowser(viewport = { width: 1400, height: 900 }, extraArgs: string[] = []): Promise<BrowserSession> {
  const browser = await launchChromium(extraArgs);
  const context = await browser.newContext({ viewport, locale: "ro-RO" });
  const page = await context.newPage();
  return { browser, context, page, close: () => browser.close() };
}
