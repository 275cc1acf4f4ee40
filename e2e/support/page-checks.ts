import { readdirSync, readFileSync } from "node:fs";
import { join, relative, sep } from "node:path";
import type { APIResponse, ConsoleMessage, Page, Request, Response, Route } from "playwright-core";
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
 * Waits until the query cache has no read on its way for three frames in a row: a read that starts
 * on another's answer has started by then. A quiet network took longer than a visit's time on a
 * loaded machine, and counted what is not the page's (map tiles, pieces fetched ahead of use).
 */
export async function readsAnswered(page: Page): Promise<void> {
  await page.locator("[data-reads]").first().waitFor({ state: "attached" });
  await page.evaluate(
    () =>
      new Promise<void>((done) => {
        let calm = 0;
        const frame = () => {
          calm = document.querySelector('[data-reads="settled"]') ? calm + 1 : 0;
          if (calm >= 3) done();
          else requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      }),
  );
}

/**
 * Opens the page and gathers what the checks above find on it: its failed calls and console
 * errors while it loads, how far it scrolls sideways, and what its layout hides.
 */
export async function visitFaults(page: Page, url: string): Promise<{ faults: string[]; sideways: number; layout: string[] }> {
  const faults = watchFaults(page);
  await page.goto(url);
  await waitForSignedInPage(page);
  await readsAnswered(page);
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

/** The session's own read: with it failing there is no signed-in page to look at. */
const SESSION_READS = ["/auth/me"];

// What a screen says when its read answered nothing: false beside a failed read.
const EMPTY_TEXT = /^(Niciun|Nicio|Nu există|Nu sunt|Nu ai încă|Încă nu|Fără înregistrări)/;
// A count or an amount of nothing: "0", "0,00 RON", "(0)", "Șoferi (0)".
export const ZERO_FIGURE = /(^|\()0(?:[.,]0+)?(?:\s?(?:RON|EUR|lei|%|km|buc\.?|ore|zile))?\)?$/;
const SAVE_BUTTON = /^(Salvează|Înregistrează)/;
// A status line of the transport itself, shown where the service's own message belongs.
const BARE_STATUS = /Internal Server Error|HTTP \d{3}/;

/** What the picked reads are answered with: the failure of the first pass, or a 200 of the wrong shape. */
export type ReadAnswer = { status: number; body: string };
export const FAILED_READ: ReadAnswer = { status: 500, body: "{}" };
export const shapedAnswer = (shape: unknown): ReadAnswer => ({ status: 200, body: JSON.stringify(shape) });

export interface VisitOptions {
  answer?: ReadAnswer;
  /** What shows the page is ready (the app layout marks itself; the portal has no such mark). */
  ready?: string;
  /** Where the page's own state is drawn: its main area, or a dialog the visit opens. */
  scope?: "main" | "dialog";
  /** What the visit does once the page is ready (opens a dialog). */
  then?: (page: Page) => Promise<void>;
}

export interface FailedReadsView {
  /** Every read the page asked for, by path under /api with no query. */
  asked: Set<string>;
  /**
   * The reads that were answered with a failure, as "GET path?query" once each, with how often each
   * was asked within a poll's span: a read that polls asks again on its own on a long visit.
   */
  failed: Map<string, number>;
  /** Whether the main area shows a failure, and offers to read again. */
  failure: boolean;
  retry: boolean;
  /** Whether the main area says the record is not there. */
  notFound: boolean;
  /** Empty-state texts, zero figures, bare status lines and lasting loading lines in the main area. */
  texts: string[];
  /** Save buttons in the main area that can be pressed. */
  saves: string[];
  /** Whether the whole page gave way to the error screen. */
  crashed: boolean;
}

/**
 * Opens the page with the service's reads that `fails` picks (by path under /api, without it and the query)
 * answered 500 with no detail of their own (or with the answer given), and gathers what the page shows
 * once its reads and their one retry are done.
 */
export async function visitWithFailedReads(
  page: Page,
  url: string,
  fails: (path: string) => boolean,
  { answer = FAILED_READ, ready = '[data-interactive="true"]', scope = "main", then }: VisitOptions = {},
): Promise<FailedReadsView> {
  const asked = new Set<string>();
  const failedAt = new Map<string, number[]>();
  const origin = new URL(url).origin;
  let inFlight = 0;
  let lastSeen = Date.now();
  await page.route("**/api/**", (route) => {
    const request = route.request();
    const target = new URL(request.url());
    if (!target.pathname.startsWith("/api/")) return route.fallback();
    const path = target.pathname.replace(/\/+$/, "").replace(/^\/api/, "");
    if (request.method() !== "GET" || SESSION_READS.includes(path)) return route.fallback();
    asked.add(path);
    if (!fails(path)) return route.fallback();
    const key = `GET ${path}${target.search}`;
    failedAt.set(key, [...(failedAt.get(key) ?? []), Date.now()]);
    return route.fulfill({
      status: answer.status,
      contentType: "application/json",
      headers: { "Access-Control-Allow-Origin": origin, "Access-Control-Allow-Credentials": "true" },
      body: answer.body,
    });
  });
  const isService = (requestUrl: string) => new URL(requestUrl).pathname.startsWith("/api/");
  const started = (request: { url: () => string }) => {
    if (!isService(request.url())) return;
    inFlight += 1;
    lastSeen = Date.now();
  };
  const ended = (request: { url: () => string }) => {
    if (!isService(request.url())) return;
    inFlight = Math.max(0, inFlight - 1);
    lastSeen = Date.now();
  };
  page.on("request", started);
  page.on("requestfinished", ended);
  page.on("requestfailed", ended);
  try {
    await page.goto(url);
    // Not the page's heading: a record's page whose read failed has none.
    await page.locator(ready).or(page.getByText("Ceva nu a mers bine")).first().waitFor({ state: "attached" });
    if (then) await then(page);
    // A failed read is tried once more a second later (an answer of the wrong shape is not): the
    // page has settled once no call of the service has run for longer than that.
    const quiet = answer.status >= 500 ? 1_500 : 700;
    const settled = Date.now() + 30_000;
    const settle = async () => {
      while ((inFlight > 0 || Date.now() - lastSeen < quiet) && Date.now() < settled) await page.waitForTimeout(100);
    };
    await settle();
    const area = scope === "main" ? page.getByRole("main") : page.getByRole("dialog").last();
    // A loading line lasts when it is still there long after: code loaded on demand, or a read
    // waiting for its retry with nothing in flight, shows one for a moment, longer on a loaded
    // machine. A deadline, not a wait: it costs its time only where the line stays for good.
    const loading = area.getByText(/^\s*Se încarcă/);
    if ((await loading.count()) > 0) {
      await loading.first().waitFor({ state: "hidden", timeout: 20_000 }).catch(() => undefined);
      await settle();
    }
    const alert = area.getByRole("alert");
    if (failedAt.size > 0) await alert.first().waitFor({ timeout: 3_000 }).catch(() => undefined);
    const texts = await page.evaluate(
      ({ empty, zero, bare, scope }) => {
        const found: string[] = [];
        const dialogs = document.querySelectorAll('[role="dialog"]');
        const main = scope === "main" ? document.querySelector("main") : dialogs[dialogs.length - 1];
        if (!main) return found;
        const walker = document.createTreeWalker(main, NodeFilter.SHOW_ELEMENT);
        for (let el = walker.currentNode as Element | null; el; el = walker.nextNode() as Element | null) {
          if (el.closest('[role="alert"], option, select, textarea, [aria-hidden="true"]')) continue;
          const own = [...el.childNodes]
            .filter((n) => n.nodeType === Node.TEXT_NODE)
            .map((n) => n.textContent ?? "")
            .join("")
            .trim()
            .replace(/\s+/g, " ");
          if (!own) continue;
          const box = el.getBoundingClientRect();
          if (box.width === 0 || box.height === 0 || getComputedStyle(el).visibility === "hidden") continue;
          if (new RegExp(empty).test(own) || new RegExp(zero).test(own) || new RegExp(bare).test(own) || own.startsWith("Se încarcă")) found.push(own.slice(0, 80));
        }
        return found;
      },
      { empty: EMPTY_TEXT.source, zero: ZERO_FIGURE.source, bare: BARE_STATUS.source, scope },
    );
    const saves: string[] = [];
    for (const button of await area.getByRole("button", { name: SAVE_BUTTON }).all()) {
      if ((await button.isVisible()) && (await button.isEnabled())) saves.push((await button.textContent())?.trim() ?? "");
    }
    const failed = new Map([...failedAt].map(([key, times]) => [key, mostWithin(times, POLL_SPAN_MS)]));
    return {
      asked,
      failed,
      failure: (await alert.count()) > 0,
      retry: (await area.getByRole("button", { name: "Încearcă din nou" }).count()) > 0,
      notFound: (await area.getByText(/nu a fost găsit/).count()) > 0,
      texts,
      saves,
      crashed: (await page.getByText("Ceva nu a mers bine").count()) > 0,
    };
  } finally {
    page.off("request", started);
    page.off("requestfinished", ended);
    page.off("requestfailed", ended);
    await page.unroute("**/api/**");
  }
}

/**
 * Whether the page gives way to the error screen with every read of the service answered as the
 * service answers it, its JSON reshaped: once its reads are answered and drawn, or earlier.
 */
/** How long a page whose reads are all reshaped here may take to draw, at most. */
export const RESHAPED_DEADLINE_MS = 90_000;

export async function crashesWithReshapedReads(
  page: Page,
  url: string,
  reshape: (body: unknown) => unknown,
  { ready = '[data-interactive="true"]', then }: Pick<VisitOptions, "ready" | "then"> = {},
): Promise<boolean> {
  await page.route("**/api/**", (route) => {
    const request = route.request();
    const target = new URL(request.url());
    const path = target.pathname.replace(/\/+$/, "").replace(/^\/api/, "");
    if (!target.pathname.startsWith("/api/") || request.method() !== "GET" || SESSION_READS.includes(path)) return route.fallback();
    return reshaped(route, reshape);
  });
  try {
    const crash = page.getByText("Ceva nu a mers bine");
    await page.goto(url);
    // Every read of the page goes through this process and back: on a loaded machine the page
    // takes its time, which a deadline only bounds.
    await page.locator(ready).or(crash).first().waitFor({ state: "attached", timeout: RESHAPED_DEADLINE_MS });
    // An opener the reshaped answers did not draw opens nothing: what is left to see is the page.
    if (then && (await crash.count()) === 0) await then(page).catch(() => undefined);
    // The error screen of the whole window has no mark of the reads to wait for.
    await Promise.race([readsAnswered(page), crash.first().waitFor().catch(() => undefined)]);
    return (await crash.count()) > 0;
  } finally {
    await page.unroute("**/api/**");
  }
}

/** The service's answer to the route, its JSON reshaped; any other answer as it came. */
async function reshaped(route: Route, reshape: (body: unknown) => unknown): Promise<void> {
  let response: APIResponse;
  try {
    // By its address: the test's own fetch of "localhost" waits 30 s on the unanswered IPv6 one.
    response = await route.fetch({ url: route.request().url().replace("//localhost:", "//127.0.0.1:") });
  } catch {
    // The page went on before the service answered.
    return route.abort().catch(() => undefined);
  }
  const text = await response.text();
  // The body goes out whole, decoded and of another length: the service's own framing would belie it.
  const framing = ["content-length", "content-encoding", "transfer-encoding"];
  const headers = Object.fromEntries(Object.entries(response.headers()).filter(([name]) => !framing.includes(name.toLowerCase())));
  let body: unknown;
  try {
    body = JSON.parse(text);
  } catch {
    return route.fulfill({ response, headers, body: text });
  }
  return route.fulfill({ response, headers, body: JSON.stringify(reshape(body)) });
}

// Shorter than any read's poll (the bell's feed asks every 45 s, a board every 30 s) and far longer
// than a failed read's one retry: more than two asks within it is a read asked again and again.
const POLL_SPAN_MS = 25_000;

/** The most of `times` (ms, in order) that fall within one span of `span` ms. */
function mostWithin(times: number[], span: number): number {
  let most = 0;
  for (let first = 0, last = 0; last < times.length; last += 1) {
    while (times[last] - times[first] >= span) first += 1;
    most = Math.max(most, last - first + 1);
  }
  return most;
}

// The layout's own reads (menu, bell, company): a page that asks for nothing else has no read of its
// own to show as failed.
export const LAYOUT_READS: readonly string[] = ["/notificari/numar-necitite", "/notificari/feed", "/transport/modul/status", "/agricultura/modul/status"];

// Texts of the page's own state, not of a read: the file picker with nothing picked yet.
const NOT_READ_TEXT = /^Niciun fișier( selectat)?$/;

// Reads whose failure rightly shows nothing: suggestions for a field that takes any text.
export const SILENT_READS: readonly string[] = ["/contracte/role-suggestions"];

/**
 * What is wrong with a page whose reads failed. With one read failing, what the page showed with all
 * of them answered (the other reads' empty lists, its own save) is not held against it.
 */
export function failedReadFaults(view: FailedReadsView, answered?: FailedReadsView): string[] {
  const faults: string[] = [];
  const own = [...view.failed.keys()].filter((key) => {
    const path = key.replace(/^GET /, "").replace(/\?.*$/, "");
    return !LAYOUT_READS.includes(path) && !SILENT_READS.includes(path);
  });
  if (own.length > 0 && !view.failure) faults.push(`no failure shown for ${own.join(", ")}`);
  if (own.length > 0 && view.failure && !view.retry) faults.push("no retry offered");
  if (view.notFound) faults.push("says the record is not there");
  // A page that reads nothing of its own says what it says for reasons of its own.
  if (own.length === 0) return faults;
  for (const text of view.texts) if (!answered?.texts.includes(text) && !NOT_READ_TEXT.test(text)) faults.push(`shows "${text}"`);
  for (const save of view.saves) if (!answered?.saves.includes(save)) faults.push(`offers "${save}"`);
  for (const [read, times] of view.failed) if (times > 2) faults.push(`${read} asked ${times} times`);
  return faults;
}
