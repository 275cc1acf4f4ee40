import type { Page, Request, Route } from "playwright-core";
import { LAYOUT_READS, SILENT_READS, type ReadAnswer } from "./page-checks";

/**
 * The walk over what a page opens on a press: every button, tab and menu item of its main area that
 * brings up a dialog, a drawer, an inline form or a panel, found on the page itself. Each is pressed
 * with the service's reads answering and then with them failing, and what it opened is looked at.
 */

/** A press the walk can make again on a fresh load: the control's role, name and place among its namesakes. */
export interface Opener {
  role: string;
  name: string;
  nth: number;
  /** The menu item under this control, when the control opens a menu. */
  item?: { name: string; nth: number };
}

/** What a press opened, as the walk saw it with every read answered. */
export interface Opened {
  opener: Opener;
  /** A modal (with its close button and Escape), or a form or panel in the page. */
  kind: "dialog" | "inline";
  /** The reads the press asked for (paths under /api, no query). */
  reads: string[];
  /** The option counts of its pickers, in order: a picker with fewer lost what a read gave it. */
  options: number[];
  /** It changed the page in place (a tab, a map view) and read for it: the page itself is looked at. */
  inPlace: boolean;
  /** The empty texts it showed with every read answered: the service's own "nothing". */
  texts: string[];
}

// Presses the walk never makes, and why:
// - the retry and the pager re-read what is already on the page, they open nothing;
// - sign-out ends the session every later visit needs;
// - deletes, revocations and cancellations only ask "are you sure" (written once, in the dialog queue);
// - exports, downloads and prints hand a file or the print dialog to the system, not a dialog of the page;
// - sending, syncing, saving and publishing (a trip "Pe bursă") write, which the walk refuses anyway;
// - arming the order alarm rings at once, and its notice ends only when the order is taken;
// - theme, density and menu switches change the device's look only.
export const SKIP = new RegExp(
  [
    "^Încearcă din nou$",
    "^Pagina ",
    "^(Ieși|Deconect|Delogare)",
    "(Șterge|Elimină|Revocă|Anulează|Stornează|Dezactivează|Arhivează|Respinge|Închide|Renunță)",
    "(Export|Descarcă|Printează|Tipăre[șş]te|PDF|CSV|XML|Excel)",
    "^(Demarchează|Salvează|Trimite|Sincronizează|Reîncarcă|Reîmprospătează|Actualizează|Marchează|Copiază|Confirmă|Aprobă|Emite|Generează|Înregistrează|Rulează|Pornește|Oprește|Verifică|Pe bursă|Activează alarma)",
    "(temă|Temă|compact|Restrânge|Extinde meniul)",
  ].join("|"),
);

/** A control that sends what its form holds: with a failed read behind it, it must not be offered. */
export const SUBMIT = /^(Salvează|Înregistrează|Creează|Trimite|Adaugă|Aplică|Încarcă|Generează|Confirmă|Emite|Execută|Recepționează|Ajustează|Conectează|Invită|Importă|Publică)/;

export type Control = { role: string; name: string; nth: number; menu: boolean; row: boolean };

/**
 * Runs in the page: every visible, usable control of the main area that might open something (or
 * of the open menu), with its name and place among its namesakes; given one of them, marks it
 * `data-walk-target` instead, so the test can press it.
 */
export function walkControls({ scope, target }: { scope: "main" | "menu"; target: { role: string; name: string; nth: number } | null }): Control[] | boolean {
  for (const el of document.querySelectorAll("[data-walk-target]")) el.removeAttribute("data-walk-target");
  const root = scope === "main" ? document.querySelector("main") : document.body;
  if (!root) return target ? false : [];
  const nameOf = (el: Element) => {
    const label = el.getAttribute("aria-label");
    if (label) return label.trim();
    const by = el.getAttribute("aria-labelledby");
    if (by) return by.split(/\s+/).map((id) => document.getElementById(id)?.textContent ?? "").join(" ").trim().replace(/\s+/g, " ");
    return ((el as HTMLElement).innerText || el.getAttribute("title") || "").trim().replace(/\s+/g, " ");
  };
  const seen = new Map<string, number>();
  const found: Control[] = [];
  for (const el of root.querySelectorAll(scope === "menu" ? '[role="menuitem"]' : 'button, [role="button"], [role="tab"]')) {
    if (scope === "main" && el.closest('[role="dialog"], [role="alertdialog"], thead, nav, [role="alert"], [aria-hidden="true"]')) continue;
    const html = el as HTMLButtonElement;
    if (html.disabled || el.getAttribute("aria-disabled") === "true" || html.type === "submit" || el.getAttribute("role") === "switch") continue;
    const box = el.getBoundingClientRect();
    if (box.width === 0 || box.height === 0 || getComputedStyle(el).visibility === "hidden") continue;
    const role = scope === "menu" ? "menuitem" : el.getAttribute("role") === "tab" ? "tab" : "button";
    const name = nameOf(el);
    if (!name) continue;
    const key = `${role} ${name}`;
    const nth = seen.get(key) ?? 0;
    seen.set(key, nth + 1);
    if (target) {
      if (role === target.role && name === target.name && nth === target.nth) {
        el.setAttribute("data-walk-target", "1");
        return true;
      }
      continue;
    }
    const popup = el.getAttribute("aria-haspopup");
    found.push({ role, name, nth, menu: popup === "menu" || popup === "true", row: el.closest("tbody tr, li, [role='row']") !== null });
  }
  return target ? false : found;
}

/** Runs in the page: the text fields of the main area, marked `data-walk-field` with their place. */
function markFields(): number {
  const main = document.querySelector("main");
  if (!main) return 0;
  let at = 0;
  for (const el of main.querySelectorAll("input, textarea")) {
    if (el.closest('[role="dialog"], [role="alertdialog"], [aria-hidden="true"]')) continue;
    const input = el as HTMLInputElement;
    if (input.disabled || input.readOnly || !["text", "search", "email", "url", "textarea", ""].includes(input.type)) continue;
    const box = el.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) continue;
    el.setAttribute("data-walk-field", String(at++));
  }
  return at;
}

/** Runs in the page: marks what is there now, so that what a press brings up can be told from it. */
export function markPresent(areas: string): void {
  for (const el of document.querySelectorAll("[data-walk-area]")) el.removeAttribute("data-walk-area");
  for (const el of document.querySelectorAll(areas)) el.setAttribute("data-walk-seen", "1");
}
export const AREAS = '[role="dialog"], [role="alertdialog"], form, [role="region"], [role="form"], [role="tabpanel"], section, aside, [role="group"], table';

/**
 * Runs in the page: the outermost new dialog, else the outermost new form or panel, marked
 * `data-walk-area`; for a press that changes the page in place (a tab, a map view), its shown tab
 * panel or the main area; else null.
 */
export function markOpened({ areas, inPlace }: { areas: string; inPlace: boolean }): "dialog" | "inline" | null {
  for (const el of document.querySelectorAll("[data-walk-area]")) el.removeAttribute("data-walk-area");
  const shown = (el: Element) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== "hidden";
  };
  const dialogs = [...document.querySelectorAll('[role="dialog"], [role="alertdialog"]')].filter((el) => !el.hasAttribute("data-walk-seen") && shown(el));
  if (dialogs.length > 0) {
    dialogs[dialogs.length - 1].setAttribute("data-walk-area", "1");
    return "dialog";
  }
  const main = document.querySelector("main");
  if (!main) return null;
  const fresh = [...main.querySelectorAll(areas)].filter((el) => !el.hasAttribute("data-walk-seen") && shown(el) && !el.parentElement?.closest(":not([data-walk-seen])" + `:is(${areas})`));
  const outer = fresh.filter((el) => !fresh.some((other) => other !== el && other.contains(el)));
  if (outer.length > 0) {
    outer[0].setAttribute("data-walk-area", "1");
    return "inline";
  }
  if (inPlace) {
    const panel = [...main.querySelectorAll('[role="tabpanel"]')].find(shown) ?? main;
    panel.setAttribute("data-walk-area", "1");
    return "inline";
  }
  return null;
}

/** Runs in the page: the option counts of the pickers in the opened area. */
function pickerOptions(): number[] {
  const area = document.querySelector("[data-walk-area]");
  if (!area) return [];
  return [...area.querySelectorAll("select")].map((select) => [...select.options].filter((o) => o.value !== "").length);
}

/** Runs in the page: what the opened area shows of a read it did not get. */
function areaState({ submit, empty, openers }: { submit: string; empty: string; openers: string[] }) {
  const area = document.querySelector("[data-walk-area]");
  if (!area) return null;
  const shown = (el: Element) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== "hidden";
  };
  const flat = (text: string | null) => (text ?? "").trim().replace(/\s+/g, " ");
  const alerts = [...area.querySelectorAll('[role="alert"]')].filter(shown);
  const buttons = [...area.querySelectorAll("button")].filter(shown);
  const texts: string[] = [];
  const walker = document.createTreeWalker(area, NodeFilter.SHOW_ELEMENT);
  for (let el = walker.currentNode as Element | null; el; el = walker.nextNode() as Element | null) {
    if (el.closest('[role="alert"], option, select, textarea, [aria-hidden="true"]')) continue;
    const own = flat([...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent ?? "").join(""));
    if (own && shown(el) && (own.startsWith("Se încarcă") || new RegExp(empty).test(own))) texts.push(own.slice(0, 80));
  }
  return {
    failure: alerts.length > 0,
    retry: buttons.some((b) => flat(b.textContent) === "Încearcă din nou"),
    // A control that opens something (another form, a picker's "Client nou") sends nothing.
    submits: buttons
      .filter((b) => !b.disabled && !openers.includes(b.getAttribute("aria-label") ?? flat(b.innerText)) && (b.type === "submit" || new RegExp(submit).test(flat(b.textContent))))
      .map((b) => flat(b.textContent).slice(0, 60)),
    texts: texts.filter((t) => !/^Niciun fișier( selectat)?$/.test(t)),
    options: [...area.querySelectorAll("select")].map((select) => [...select.options].filter((o) => o.value !== "").length),
    crashed: document.body.innerText.includes("Ceva nu a mers bine"),
  };
}

// What a dialog says when its read answered nothing: beside a failed read it would be false.
const EMPTY_TEXT = /^(Niciun|Nicio|Nu există|Nu sunt|Nu ai încă|Încă nu|Fără înregistrări)/;

/** Reads, writes and loads of the page from now on, with the answer the reads that `fails` picks get. */
export interface Traffic {
  /** Reads asked since the last `mark`, by path under /api with no query. */
  asked: Set<string>;
  /** Reads answered with the failure since the last `mark`. */
  failed: Set<string>;
  /** Writes the walk refused since the page was opened. */
  writes: string[];
  /** What those writes carried, in the same order (the body as sent, or "" for none). */
  bodies: string[];
  mark: () => void;
  /** Picks the reads to fail from now on, and their answer. */
  failWith: (fails: (path: string) => boolean, answer: ReadAnswer) => void;
  /** From now on every other read is answered with what the service answers, passed through `change` (null: as it is). */
  changeWith: (change: ((path: string, body: unknown) => unknown) | null) => void;
  /** Waits until the page has done what the last press or key set off (see `rested`). */
  settle: () => Promise<void>;
  stop: () => Promise<void>;
}

/** The session's own reads and the presence ping: with them failing there is no signed-in page to look at. */
const SESSION_PATHS = ["/auth/me", "/auth/refresh", "/stats/ping"];

/**
 * Runs in the page before its scripts: keeps the count of the page's short timers on their way
 * (a field's pause before its check, a retry's wait, the cache's notice of an answer), which set
 * off reads no one has asked for yet. Long ones (a toast's life, a poll) are left out. It also
 * keeps every finished load in the page's timeline, so a rest can tell that code or an answer
 * arrived while it watched (the buffer would drop them after 250).
 */
function countShortTimers() {
  const w = window as unknown as { __walkTimers?: Map<number, string> };
  if (w.__walkTimers) return;
  const pending = new Map<number, string>();
  w.__walkTimers = pending;
  performance.setResourceTimingBufferSize(1_000_000);
  const set = window.setTimeout.bind(window);
  const clear = window.clearTimeout.bind(window);
  window.setTimeout = ((handler: TimerHandler, delay?: number, ...args: unknown[]) => {
    if (typeof handler !== "function" || !(Number(delay ?? 0) <= 1_000)) return set(handler, delay, ...args);
    const id = set(() => {
      pending.delete(id);
      (handler as (...a: unknown[]) => void)(...args);
    }, delay);
    pending.set(id, `${delay ?? 0} ms ${(new Error().stack ?? "").split("\n").slice(2, 4).join(" ").replace(/\s+/g, " ")}`);
    return id;
  }) as typeof window.setTimeout;
  window.clearTimeout = ((id?: number) => {
    if (id !== undefined) pending.delete(id);
    clear(id);
  }) as typeof window.clearTimeout;
}

/**
 * Runs in the page: resolves null once `frames` frames in a row were drawn with no read of the
 * query cache on its way (its mark, on every page), no short timer pending and no load finished
 * (a piece's code that arrived is still to run and draw what it reads); else what held it, when
 * that has not happened within `within` ms, so the caller can look at the network between tries.
 */
function calmFrames({ frames, within }: { frames: number; within: number }): Promise<string | null> {
  const timers = (window as unknown as { __walkTimers?: Map<number, string> }).__walkTimers;
  const started = performance.now();
  const loads = () => performance.getEntriesByType("resource").length;
  return new Promise((done) => {
    let calm = 0;
    let drawn = 0;
    let loaded = loads();
    const frame = () => {
      drawn += 1;
      const reading = document.querySelector('[data-reads="pending"]') !== null;
      const arrived = loads() !== loaded;
      loaded = loads();
      calm = reading || arrived || (timers?.size ?? 0) > 0 ? 0 : calm + 1;
      const spent = performance.now() - started;
      if (calm >= frames) done(null);
      // A page that draws slowly (a long list) is waited for while nothing of it is pending.
      else if (calm === 0 && spent > within) done(reading ? "a read of the cache on its way" : arrived ? "loads still arriving" : `timers: ${[...(timers?.values() ?? [])].join("; ")}`);
      else if (spent > 10 * within) done(`${drawn} frames drawn in ${Math.round(spent)} ms`);
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

// Pages that never rest within this are looked at as they stand, and named in the run's output.
const RESTLESS_AFTER_MS = 20_000;

const timedPages = new WeakSet<Page>();

export async function watchTraffic(page: Page): Promise<Traffic> {
  let fails: (path: string) => boolean = () => false;
  let answer: ReadAnswer = { status: 500, body: "{}" };
  let change: ((path: string, body: unknown) => unknown) | null = null;
  const inFlight = new Set<Request>();
  if (!timedPages.has(page)) {
    timedPages.add(page);
    await page.addInitScript(countShortTimers);
  }
  const traffic: Traffic = {
    asked: new Set(),
    failed: new Set(),
    writes: [],
    bodies: [],
    mark: () => {
      traffic.asked.clear();
      traffic.failed.clear();
    },
    failWith: (pick, given) => {
      fails = pick;
      answer = given;
    },
    changeWith: (given) => {
      change = given;
    },
    settle: async () => undefined,
    stop: async () => undefined,
  };
  const handler = async (route: Route) => {
    const request = route.request();
    const target = new URL(request.url());
    const path = target.pathname.replace(/\/+$/, "").replace(/^\/api/, "");
    if (SESSION_PATHS.some((p) => path.startsWith(p))) return route.fallback();
    const origin = new URL(page.url()).origin;
    const headers = { "Access-Control-Allow-Origin": origin, "Access-Control-Allow-Credentials": "true" };
    if (request.method() === "OPTIONS") return route.fallback();
    if (request.method() !== "GET") {
      // The walk changes nothing the other visits see.
      traffic.writes.push(`${request.method()} ${path}`);
      traffic.bodies.push(request.postData() ?? "");
      return route.fulfill({ status: 503, contentType: "application/json", headers, body: JSON.stringify({ detail: "Scriere refuzată de test." }) });
    }
    traffic.asked.add(path);
    const changing = change;
    if (!fails(path) && changing) {
      // The service's own answer, asked from here with the page's headers (its session among them).
      const asked = await fetch(request.url(), { headers: await request.allHeaders() }).catch(() => null);
      if (!asked) return route.abort();
      const text = await asked.text();
      const answered = Object.fromEntries([...asked.headers].filter(([name]) => !/^(content-(length|encoding)|transfer-encoding|connection)$/i.test(name)));
      let body: unknown;
      try {
        body = JSON.parse(text);
      } catch {
        return route.fulfill({ status: asked.status, headers: answered, body: text });
      }
      return route.fulfill({ status: asked.status, headers: answered, body: JSON.stringify(changing(path, body)) });
    }
    if (!fails(path)) return route.fallback();
    traffic.failed.add(path);
    return route.fulfill({ status: answer.status, contentType: "application/json", headers, body: answer.body });
  };
  await page.route("**/api/**", handler);
  // Calls made outside the cache (a check, a file) and the code of what opens on demand.
  const counted = (request: Request) => {
    // What the browser fetches ahead for the page's links: nothing on the page waits for it.
    const headers = request.headers();
    if (/prefetch/.test(headers["sec-purpose"] ?? headers["purpose"] ?? "")) return false;
    const path = new URL(request.url()).pathname;
    return (path.startsWith("/api/") && !SESSION_PATHS.some((p) => path.startsWith(`/api${p}`))) || path.startsWith("/_next/");
  };
  // Counts every start and end: a call that came and went while the page was watched is no rest.
  let moves = 0;
  const started = (request: Request) => {
    // A new document: the old one's loads are dropped, often with no word of their end.
    if (request.isNavigationRequest() && request.frame() === page.mainFrame()) {
      moves += inFlight.size;
      inFlight.clear();
    }
    if (!counted(request)) return;
    inFlight.add(request);
    moves += 1;
  };
  const ended = (request: Request) => {
    if (inFlight.delete(request)) moves += 1;
  };
  page.on("request", started);
  page.on("requestfinished", ended);
  page.on("requestfailed", ended);
  traffic.settle = async () => {
    const busy = await rested(page, () => moves, () => (inFlight.size === 0 ? null : `on their way: ${[...inFlight].map((r) => r.url()).join(", ")}`));
    if (busy) console.warn(`dialog walk: ${page.url()} never rested within ${RESTLESS_AFTER_MS / 1000} s (${busy}); looked at as it stood`);
  };
  traffic.stop = async () => {
    page.off("request", started);
    page.off("requestfinished", ended);
    page.off("requestfailed", ended);
    await page.unroute("**/api/**", handler);
  };
  return traffic;
}

/**
 * Waits until the page rests: no read of its cache on its way (a failed one's retry included), no
 * short timer that would set one off, no call or code on its way or arriving, for three drawn
 * frames in a row, and no call started or ended meanwhile; a read started on another's answer, or
 * by code that just arrived, has started by then. Answers what held it when it never rests.
 */
async function rested(page: Page, moves: () => number, busy: () => string | null): Promise<string | null> {
  const deadline = Date.now() + RESTLESS_AFTER_MS;
  for (;;) {
    const before = moves();
    const held =
      (await page.evaluate(calmFrames, { frames: 3, within: 1_000 }).catch(() => "a load")) ??
      busy() ??
      (moves() === before ? null : "calls started or ended while it was watched");
    if (!held) return null;
    if (Date.now() > deadline) return held;
  }
}

// An image read as a file: its failure shows as the image's own broken mark in its place, and no form sends it.
const IMAGE_READ = /\/(file|logo)$/;

const own = (reads: Iterable<string>) => [...reads].filter((path) => !LAYOUT_READS.includes(path) && !SILENT_READS.includes(path) && !IMAGE_READ.test(path));

// Deadlines, not waits: they pass only where the fault is (a dialog that stays, a control gone), so
// they are long enough for a loaded machine.
export const GIVE_UP_MS = 15_000;

export async function press(page: Page, opener: Opener): Promise<boolean> {
  await page.evaluate(markPresent, AREAS);
  if (!(await page.evaluate(walkControls, { scope: "main" as const, target: { role: opener.role, name: opener.name, nth: opener.nth } }))) return false;
  const target = page.locator("[data-walk-target]");
  await target.click({ timeout: GIVE_UP_MS }).catch(() => undefined);
  if (!opener.item) return true;
  const item = page.getByRole("menuitem").first();
  await item.waitFor({ timeout: GIVE_UP_MS }).catch(() => undefined);
  await page.evaluate(markPresent, AREAS);
  if (!(await page.evaluate(walkControls, { scope: "menu" as const, target: { role: "menuitem", name: opener.item.name, nth: opener.item.nth } }))) return false;
  await page.locator("[data-walk-target]").click({ timeout: GIVE_UP_MS }).catch(() => undefined);
  return true;
}

/** Closes what the press opened: Escape for a dialog, else the page is loaded again by the caller. */
async function closeDialog(page: Page): Promise<boolean> {
  await page.keyboard.press("Escape");
  return waitGone(page);
}

const waitGone = (page: Page) =>
  page
    .locator("[data-walk-area]")
    .waitFor({ state: "detached", timeout: GIVE_UP_MS })
    .then(() => true)
    .catch(() => false);

/** The close button of the opened dialog: its "Închide" (the cross) or its "Anulează". */
async function pressClose(page: Page): Promise<boolean> {
  const area = page.locator("[data-walk-area]");
  const close = area.getByRole("button", { name: /^(Închide|Anulează|Renunță)$/ }).first();
  if ((await close.count()) === 0) return false;
  await close.click({ timeout: GIVE_UP_MS }).catch(() => undefined);
  return waitGone(page);
}

/** Opens the page and waits until it is drawn: `ready` shows (the app layout marks itself; the portal has no such mark). */
export async function load(page: Page, url: string, ready = '[data-interactive="true"]'): Promise<boolean> {
  await page.goto(url);
  const drawn = page.locator(ready).or(page.getByText("Ceva nu a mers bine"));
  await drawn.first().waitFor({ state: "attached", timeout: 30_000 });
  return (await page.getByText("Ceva nu a mers bine").count()) === 0;
}

// Openers in rows: the first of a kind stands for the rest ("Acțiuni FCT-0041" for every invoice's menu).
export const kindOf = (name: string) => name.split(/\s+/)[0];

/**
 * The presses the page offers, as it stands: every control of its main area the walk makes (the
 * first of each kind in rows standing for the rest), and each item of the menus they open.
 */
export async function listOpeners(page: Page): Promise<Opener[]> {
  const controls = ((await page.evaluate(walkControls, { scope: "main" as const, target: null })) as Control[]).filter((c) => !SKIP.test(c.name));
  const kinds = new Set<string>();
  const picked = controls.filter((c) => {
    if (!c.row) return true;
    const kind = `${c.role} ${kindOf(c.name)}`;
    if (kinds.has(kind)) return false;
    kinds.add(kind);
    return true;
  });
  const candidates: Opener[] = [];
  for (const c of picked) {
    if (!c.menu) {
      candidates.push({ role: c.role, name: c.name, nth: c.nth });
      continue;
    }
    // A menu: each of its items is a press of its own.
    await press(page, { role: c.role, name: c.name, nth: c.nth });
    await page.getByRole("menuitem").first().waitFor({ timeout: GIVE_UP_MS }).catch(() => undefined);
    const items = (await page.evaluate(walkControls, { scope: "menu" as const, target: null })) as Control[];
    await page.keyboard.press("Escape");
    for (const item of items) if (!SKIP.test(item.name)) candidates.push({ role: c.role, name: c.name, nth: c.nth, item: { name: item.name, nth: item.nth } });
  }
  return candidates;
}

/**
 * With every read answered: the page's openers, what each one opens and reads, and the faults of
 * closing it. A press that navigates, opens nothing or only changes the page in place is left out.
 */
/** What a page opens, with the reads it makes as it loads. */
export interface Walk {
  opened: Opened[];
  /** The names of every control that might open something: none of them sends a form. */
  openers: string[];
  pageReads: string[];
  faults: string[];
}

export async function findOpened(page: Page, url: string, traffic: Traffic, ready?: string, limit = 8): Promise<Walk> {
  const faults: string[] = [];
  const opened: Opened[] = [];
  traffic.failWith(() => false, { status: 200, body: "" });
  traffic.mark();
  if (!(await load(page, url, ready))) return { opened, openers: [], pageReads: [], faults: ['shows "Ceva nu a mers bine"'] };
  await traffic.settle();
  const pageReads = [...traffic.asked];
  const candidates = await listOpeners(page);
  let dirty = false;
  for (const opener of candidates) {
    if (opened.length >= limit) break;
    if (dirty) {
      await load(page, url, ready);
      await traffic.settle();
      dirty = false;
    }
    traffic.mark();
    const before = page.url();
    if (!(await press(page, opener))) continue;
    await traffic.settle();
    if (page.url() !== before) {
      dirty = true;
      continue;
    }
    const reads = own(traffic.asked);
    const inPlace = opener.role === "tab" || reads.length > 0;
    const kind = await page.evaluate(markOpened, { areas: AREAS, inPlace });
    // It opened nothing and read nothing (a sort, a toggle of the page's own state).
    if (!kind) continue;
    const label = describe(opener);
    const answered = await page.evaluate(areaState, { submit: SUBMIT.source, empty: EMPTY_TEXT.source, openers: [] });
    opened.push({ opener, kind, reads, options: await page.evaluate(pickerOptions), inPlace, texts: answered?.texts ?? [] });
    // Its close button here; Escape on every opening with the reads failing.
    if (kind === "dialog") {
      if (!(await pressClose(page))) {
        faults.push(`${label}: its close button does not close it`);
        dirty = true;
      }
    } else dirty = true;
  }
  const openers = candidates.flatMap((c) => [c.name, ...(c.item ? [c.item.name] : [])]);
  return { opened, openers, pageReads, faults };
}

export const describe = (opener: Opener) => `"${opener.name}"${opener.nth ? ` (#${opener.nth + 1})` : ""}${opener.item ? ` → "${opener.item.name}"` : ""}`;

/**
 * What is wrong with what `opener` opened, pressed with the reads `traffic` fails. `pageFailed`:
 * the page's own reads failed too (its pickers may then have lost their options).
 */
export async function openedFaults(page: Page, traffic: Traffic, opened: Opened, answer: ReadAnswer, pageFailed: boolean, walk: Walk): Promise<string[]> {
  const label = describe(opened.opener);
  const openers = walk.openers;
  traffic.mark();
  if (!(await press(page, opened.opener))) return [];
  await traffic.settle();
  const kind = await page.evaluate(markOpened, { areas: AREAS, inPlace: opened.inPlace });
  // Gated openers (a disabled "Adaugă" while its read failed) open nothing: that is the sound outcome.
  if (!kind) return [];
  const state = await page.evaluate(areaState, { submit: SUBMIT.source, empty: EMPTY_TEXT.source, openers });
  if (!state) return [];
  const faults: string[] = [];
  if (state.crashed) faults.push('shows "Ceva nu a mers bine"');
  // A read the page had answered stays answered through a failed refresh: what shows is still what the service sent.
  const failed = own(traffic.failed).filter((path) => pageFailed || !walk.pageReads.includes(path));
  const lost = state.options.some((n, i) => n < (opened.options[i] ?? 0));
  const shapeOnly = answer.status === 200;
  // An answer of the wrong shape may be one the read takes (a settings object with its defaults):
  // it is held against the dialog only where the dialog then shows something it was not given.
  const owes = shapeOnly ? lost || state.texts.some((t) => EMPTY_TEXT.test(t) && !opened.texts.includes(t)) : failed.length > 0 || (pageFailed && lost);
  if (answer.status === 404) {
    // Asking again can never find it: the not-found text, with no retry and no save.
    if (failed.length > 0 && !state.failure) faults.push(`no not-found text for ${failed.join(", ")}`);
    if (failed.length > 0 && state.retry) faults.push("offers a retry for a record that is not there");
    if (failed.length > 0) for (const submit of state.submits) faults.push(`offers "${submit}"`);
  } else if (owes) {
    if (!state.failure) faults.push(`no failure shown${failed.length ? ` for ${failed.join(", ")}` : " though its pickers lost their options"}`);
    else if (!state.retry) faults.push("no retry offered");
    // Beside a shown failure an action that does not send the failed read's answer may stay (a new
    // version of the text beside its failed history); a form with a failure unsaid or a picker emptied may not.
    if (!state.failure || lost) for (const submit of state.submits) faults.push(`offers "${submit}"`);
    for (const text of state.texts) if (EMPTY_TEXT.test(text) && !opened.texts.includes(text)) faults.push(`shows "${text}"`);
  }
  for (const text of state.texts) if (text.startsWith("Se încarcă")) faults.push(`shows "${text}" for good`);
  if (process.env.WALK_DEBUG && faults.length) console.log(label, kind, await page.locator("[data-walk-area]").evaluate((el) => el.outerHTML.slice(0, 800)).catch(() => "none"));
  if (kind === "dialog" && !(await closeDialog(page))) {
    faults.push("does not close with Escape");
    await pressClose(page);
  }
  return faults.map((fault) => `${label}: ${fault}`);
}

export const FAILED: ReadAnswer = { status: 500, body: "{}" };
export const MISSING: ReadAnswer = { status: 404, body: "{}" };
/** The answers every opener is pressed with: the failure, then two of the wrong shape. */
export const WALK_ANSWERS: { name: string; answer: ReadAnswer }[] = [
  { name: "500", answer: FAILED },
  { name: "{}", answer: { status: 200, body: "{}" } },
  { name: "null", answer: { status: 200, body: "null" } },
];

/**
 * The whole walk of one page: what it opens, found with every read answered; then each opener
 * pressed on the page loaded with every read failing (its own pickers fed by the page's reads), and
 * on the page loaded whole with the reads failing from the press on (what the press itself reads),
 * for each answer; a 404 of what the press reads; and each read of a press that reads several,
 * failing alone. Answers the faults, each with the press and the answer that showed it.
 */
export async function walkDialogs(page: Page, url: string, ready?: string): Promise<string[]> {
  const traffic = await watchTraffic(page);
  try {
    const walk = await findOpened(page, url, traffic, ready);
    const { opened, faults } = walk;
    const readers = opened.filter((o) => o.reads.length > 0);
    const all = () => true;
    // Each press starts from the page as loaded, unless the last one left only a dialog that closed.
    const run = async (list: Opened[], answer: ReadAnswer, name: string, failFromStart: boolean, fails: (path: string) => boolean = all) => {
      let fresh = false;
      for (const o of list) {
        if (!fresh) {
          traffic.failWith(failFromStart ? fails : () => false, answer);
          await load(page, url, ready);
          await traffic.settle();
          traffic.failWith(fails, answer);
        }
        const found = await openedFaults(page, traffic, o, answer, failFromStart, walk);
        faults.push(...found.map((fault) => `${name}: ${fault}`));
        fresh = o.kind === "dialog" && !found.some((fault) => fault.endsWith("does not close with Escape"));
      }
    };
    // The page's own reads failing: what its forms list from them (the pickers of "Adaugă contract").
    await run(opened, FAILED, "page read 500", true);
    // The wrong shapes for what opens on its own (a dialog, a form); a tab or a view switched in place
    // reads the page's own lists, which the page walk answers in every shape already.
    for (const { name, answer } of WALK_ANSWERS) await run(answer === FAILED ? readers : readers.filter((o) => !o.inPlace), answer, `${name} from the press on`, false);
    await run(readers, MISSING, "404 from the press on", false);
    for (const o of readers.filter((r) => r.reads.length > 1)) {
      for (const read of o.reads) await run([o], FAILED, `${read} alone at 500`, false, (path) => path === read);
    }
    faults.push(...(await aloneFaults(page, url, traffic, walk, ready)));
    faults.push(...(await typedFaults(page, url, traffic, ready)));
    return faults;
  } finally {
    await traffic.stop();
  }
}

/**
 * A field whose typing sets off a read (a check of what was typed, suggestions, a search): with that
 * read failing, the page must say so and retry, never keep quiet as if all were well.
 */
async function typedFaults(page: Page, url: string, traffic: Traffic, ready?: string): Promise<string[]> {
  traffic.failWith(() => false, FAILED);
  await load(page, url, ready);
  await traffic.settle();
  const count = await page.evaluate(markFields);
  if (count === 0) return [];
  traffic.failWith(() => true, FAILED);
  traffic.mark();
  // Every field at once: each sets off its own read, and a failure must show for each of them.
  for (let i = 0; i < count; i += 1) await page.locator(`[data-walk-field="${i}"]`).fill("ab1", { timeout: GIVE_UP_MS }).catch(() => undefined);
  const main = page.getByRole("main");
  const shows = async () => (await main.getByRole("alert").count()) > 0 && (await main.getByRole("button", { name: "Încearcă din nou" }).count()) > 0;
  await traffic.settle();
  const failed = own(traffic.failed);
  if (failed.length === 0 || (await shows())) return [];
  return [`typing into its fields: no failure shown for ${failed.join(", ")}`];
}

/** The portal layout's own read of the signed-in customer, as the app layout's are for a company's pages. */
const PAGE_LAYOUT_READS = ["/portal-client/me"];

/**
 * Each read the page makes as it loads, failing alone: the page shows it as a failure with its
 * retry, or, for a read only a form of the page lists (the customers of "Adaugă contract"), what
 * opens that form does. The page's other answers never stand in for it (a section left out).
 */
async function aloneFaults(page: Page, url: string, traffic: Traffic, walk: Walk, ready?: string): Promise<string[]> {
  const faults: string[] = [];
  const main = page.getByRole("main");
  const shows = async () => (await main.getByRole("alert").count()) > 0 && (await main.getByRole("button", { name: "Încearcă din nou" }).count()) > 0;
  for (const read of own(walk.pageReads).filter((path) => !PAGE_LAYOUT_READS.includes(path))) {
    const fails = (path: string) => path === read;
    traffic.failWith(fails, FAILED);
    traffic.mark();
    await load(page, url, ready);
    await traffic.settle();
    if (traffic.failed.size === 0 || (await shows())) continue;
    let shown = false;
    for (const o of walk.opened) {
      traffic.mark();
      if (!(await press(page, o.opener))) continue;
      const opened = async () => {
        if (!(await page.evaluate(markOpened, { areas: AREAS, inPlace: o.inPlace }))) return false;
        const state = await page.evaluate(areaState, { submit: SUBMIT.source, empty: EMPTY_TEXT.source, openers: [] });
        return state !== null && state.failure && state.retry;
      };
      await traffic.settle();
      shown = await opened();
      if (shown) break;
      await load(page, url, ready);
      await traffic.settle();
    }
    if (!shown) faults.push(`${read} alone at 500: no failure shown on the page or in what it opens`);
  }
  return faults;
}
