import { readdirSync, readFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import type { ConsoleMessage, Page, Request, Response } from "playwright-core";
import { REPO_ROOT } from "./servers";
import { waitForSignedInPage } from "./session";

/** Every signed-in page that is built (not a placeholder), as its address; pages of one record are left out. */
export function builtPages(): string[] {
  const root = join(REPO_ROOT, "app", "(app)");
  const found: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.name === "page.tsx" && !readFileSync(path, "utf8").includes("PlaceholderPage")) {
        const segments = relative(root, dir).split(sep).filter((s) => s && !/^\(.*\)$/.test(s));
        if (!segments.some((s) => s === "_" || /^\[.*\]$/.test(s))) found.push("/" + segments.join("/"));
      }
    }
  };
  walk(root);
  return found.sort();
}

// The document preview's frame runs no scripts; Chromium reports each one it blocks.
const EXPECTED_CONSOLE = [/Blocked script execution in 'about:srcdoc'/];

/** Failed requests and console errors of the page from now on. */
export function watchFaults(page: Page): string[] {
  return listenForFaults(page).faults;
}

/** The failed requests and console errors of the page while `action` runs (a flow, not a page load). */
export async function faultsDuring(page: Page, action: () => Promise<void>): Promise<string[]> {
  const { faults, stop } = listenForFaults(page);
  try {
    await action();
  } finally {
    stop();
  }
  return faults;
}

function listenForFaults(page: Page): { faults: string[]; stop: () => void } {
  const faults: string[] = [];
  const onFailed = (request: Request) => {
    // Cancelled by the page itself (a link prefetch given up on navigation), not refused.
    if (request.failure()?.errorText === "net::ERR_ABORTED") return;
    faults.push(`failed: ${request.method()} ${request.url()} (${request.failure()?.errorText})`);
  };
  const onResponse = (response: Response) => {
    if (response.status() >= 400) faults.push(`${response.status()}: ${response.request().method()} ${response.url()}`);
  };
  const onConsole = (message: ConsoleMessage) => {
    if (message.type() === "error" && !EXPECTED_CONSOLE.some((re) => re.test(message.text()))) faults.push(`console: ${message.text()}`);
  };
  const onPageError = (error: Error) => faults.push(`page error: ${error.message}`);
  page.on("requestfailed", onFailed);
  page.on("response", onResponse);
  page.on("console", onConsole);
  page.on("pageerror", onPageError);
  const stop = () => {
    page.off("requestfailed", onFailed);
    page.off("response", onResponse);
    page.off("console", onConsole);
    page.off("pageerror", onPageError);
  };
  return { faults, stop };
}

/**
 * What a small window hides, found on the page as it stands: tables wider than the box that
 * holds them (their columns scroll out of sight), a column the box dropped whose field shows
 * nowhere else in its row, a row's controls in more than two lines, controls or text under the
 * assistant's floating button at any scroll position, and side-menu labels cut short.
 */
export function layoutFaults(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const faults: string[] = [];
    const flat = (text: string | null | undefined) => (text ?? "").trim().replace(/\s+/g, " ");
    const name = (el: Element) => flat(el.getAttribute("aria-label") || el.textContent || el.tagName).slice(0, 60);
    const shown = (el: Element) => {
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== "hidden";
    };

    for (const table of document.querySelectorAll("main table")) {
      const box = table.parentElement;
      if (!box || !shown(table)) continue;
      const overflow = table.getBoundingClientRect().width - box.clientWidth;
      if (overflow > 1) faults.push(`table wider than its box by ${Math.round(overflow)} px: ${name(table.querySelector("tr") ?? table)}`);

      const headers = [...(table.querySelector("thead tr")?.children ?? [])].map((th) => flat(th.textContent));
      const dropped = new Set<string>();
      for (const row of table.querySelectorAll("tbody tr")) {
        if (!shown(row)) continue;
        const visible = flat((row as HTMLElement).innerText);
        [...row.children].forEach((cell, i) => {
          if (getComputedStyle(cell).display !== "none") {
            const controls = [...cell.querySelectorAll("a[href], button")].filter(shown).map((c) => c.getBoundingClientRect());
            let lines = 0;
            let lineBottom = -Infinity;
            for (const c of controls.sort((a, b) => a.top - b.top)) {
              if (c.top >= lineBottom - 2) {
                lines += 1;
                lineBottom = c.bottom;
              } else lineBottom = Math.max(lineBottom, c.bottom);
            }
            if (lines > 2) faults.push(`${controls.length} controls in ${lines} lines: ${name(row.firstElementChild ?? row)}`);
            return;
          }
          const text = flat(cell.textContent);
          if (!text || text === "—" || visible.includes(text) || dropped.has(headers[i] ?? String(i))) return;
          dropped.add(headers[i] ?? String(i));
          faults.push(`column "${headers[i] ?? i}" dropped and "${text.slice(0, 40)}" shown nowhere in its row: ${name(row.firstElementChild ?? row)}`);
        });
      }
    }

    const button = document.querySelector('button[aria-label="Deschide asistentul AI"]');
    if (button) {
      const under = new Set<Element>();
      const end = Math.max(0, document.documentElement.scrollHeight - window.innerHeight);
      const step = Math.max(1, Math.round(window.innerHeight * 0.75));
      const tops: number[] = [];
      for (let top = 0; top < end; top += step) tops.push(top);
      tops.push(end);
      for (const top of tops) {
        window.scrollTo(0, top);
        const r: DOMRect = button.getBoundingClientRect();
        for (let i = 0; i <= 4; i += 1) {
          for (let j = 0; j <= 4; j += 1) {
            const x = r.left + (r.width * (i + 0.5)) / 5.5 + r.width * 0.05;
            const y = r.top + (r.height * (j + 0.5)) / 5.5 + r.height * 0.05;
            for (const el of document.elementsFromPoint(x, y)) {
              if (el === button || button.contains(el)) continue;
              const control = el.closest('a[href], button, input, select, textarea, summary, [role="button"], [role="link"], [tabindex]:not([tabindex="-1"])');
              const text = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent!.trim() !== "");
              if (control) under.add(control);
              else if (text) under.add(el);
            }
          }
        }
      }
      for (const el of under) faults.push(`under the floating button: ${el.tagName.toLowerCase()} "${name(el)}"`);
    }
    window.scrollTo(0, 0);

    const menu = document.querySelector('nav[aria-label="Meniu principal"]');
    for (const el of menu ? [menu, ...menu.querySelectorAll("*")] : []) {
      if (!shown(el) || getComputedStyle(el).overflowX === "visible") continue;
      if (el.scrollWidth > el.clientWidth + 1) faults.push(`menu label cut: "${name(el)}"`);
    }
    return faults;
  });
}

/**
 * Opens the page and gathers what the checks above find on it: its failed calls and console
 * errors while it loads, how far it scrolls sideways, and what its layout hides.
 */
export async function visitFaults(page: Page, url: string): Promise<{ faults: string[]; sideways: number; layout: string[] }> {
  const faults = watchFaults(page);
  await page.goto(url);
  await waitForSignedInPage(page);
  await page.waitForLoadState("networkidle");
  const sideways = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  page.removeAllListeners("requestfailed");
  page.removeAllListeners("response");
  page.removeAllListeners("console");
  page.removeAllListeners("pageerror");
  return { faults, sideways, layout: await layoutFaults(page) };
}

/** The loaded page's sideways scroll and layout faults at another window size. */
export async function resizedFaults(page: Page, size: { width: number; height: number }): Promise<{ sideways: number; layout: string[] }> {
  await page.setViewportSize(size);
  // Two frames: the resize's layout and what its observers changed.
  await page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
  const sideways = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  return { sideways, layout: await layoutFaults(page) };
}
