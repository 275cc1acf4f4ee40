/**
 * Window tests: the real desktop program, driven through WebKitWebDriver.
 *
 * How to write one:
 *
 *   const display = useVirtualDisplay();                 // one Xvfb for the file
 *   it("…", async () => {
 *     const win = await openDesktopWindow(display.name);  // the program, fresh data folder
 *     try {
 *       await (await win.byLabel("Email sau telefon")).sendKeys("…");
 *       await win.click(await win.byRole("button", "Autentificare"));
 *       await win.byRole("heading", "Tablou de bord");     // waits until it shows
 *     } finally {
 *       await win.close();                                // closes the program as a user would
 *     }
 *   });
 *
 * - Every `by…` waits until its element is visible, enabled and hydrated by React, so an
 *   action on it reaches the page's handlers; never sleep for readiness.
 * - `win.run(script, ...args)` runs an async function body in the page (the bridge at
 *   `window.__LOM_SHELL__` included) and answers what it returns.
 * - `win.screenshot()` for the page's own picture, never `win.driver.takeScreenshot()` (see there).
 * - A restart keeps the data folder: `openDesktopWindow(display.name, { home: win.home })`.
 * - Run inside a private network namespace (the program takes port 1430), as every
 *   browser test, with a default route over loopback (else the web view counts itself offline):
 *   `unshare -n bash -c 'ip link set lo up && ip route add default dev lo && …'`.
 */
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll } from "vitest";
import { WebDriver, type WebElement } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";
import { acceptsConnections, isPortOpen, startProcess, type RunningProcess } from "./processes";
import { REPO_ROOT } from "./servers";
import { DEMO_OWNER } from "./session";

export const DESKTOP_PROGRAM = process.env.LOM_DESKTOP_BIN ?? resolve(REPO_ROOT, "build/desktop/src/lom-desktop");
export const DESKTOP_PORT = 1430;
export const WEBDRIVER_BINARY = process.env.LOM_WEBDRIVER_BIN ?? "/usr/bin/WebKitWebDriver";
const XVFB = "/usr/bin/Xvfb";

/** Whether this machine can run window tests (the program built, Xvfb and the driver installed). */
export const canRunWindowTests = existsSync(DESKTOP_PROGRAM) && existsSync(XVFB) && existsSync(WEBDRIVER_BINARY);

const WAIT_MS = 30_000;

// Data folders made for the windows; removed with the display that showed them.
const madeHomes: string[] = [];

// Display numbers are the whole machine's, whatever the network namespace: the lock files and
// the sockets under /tmp/.X11-unix are named by them. A server left to pick its own number
// (-displayfd) takes no lock and, in a namespace of its own, always finds :0 free, so window
// tests in two namespaces at once shared it. Each server is given a number and takes its lock; a
// number whose lock is held is passed over.
const FIRST_DISPLAY = 10;
const LAST_DISPLAY = 999;

async function startVirtualDisplay(): Promise<{ server: RunningProcess; name: string }> {
  for (let number = FIRST_DISPLAY; number <= LAST_DISPLAY; number++) {
    const server = startProcess("Xvfb", XVFB, [`:${number}`, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"]);
    const socket = `/tmp/.X11-unix/X${number}`;
    const deadline = Date.now() + 30_000;
    for (;;) {
      if (server.child.exitCode !== null || server.child.signalCode !== null) {
        if (/already active for display/.test(server.output())) break;
        throw new Error(`Xvfb did not start on :${number}:\n${server.output()}`);
      }
      // The socket may be another server's until this one holds the lock.
      if (lockHolder(number) === server.child.pid && (await acceptsConnections({ path: socket }))) return { server, name: `:${number}` };
      if (Date.now() > deadline) {
        await server.stop();
        throw new Error(`Xvfb did not take connections on :${number} within 30 s:\n${server.output()}`);
      }
      await new Promise((wait) => setTimeout(wait, 50));
    }
  }
  throw new Error(`no display number from :${FIRST_DISPLAY} to :${LAST_DISPLAY} was free`);
}

function lockHolder(number: number): number | null {
  try {
    return Number(readFileSync(`/tmp/.X${number}-lock`, "utf8").trim());
  } catch {
    return null;
  }
}

/**
 * Registers, in the calling describe block, one private X server for its window tests;
 * when the block ends it stops, and the data folders of its windows are removed.
 */
export function useVirtualDisplay(): { readonly name: string } {
  let xserver: RunningProcess | null = null;
  let name = "";
  beforeAll(async () => {
    const started = await startVirtualDisplay();
    xserver = started.server;
    name = started.name;
  });
  afterAll(async () => {
    await xserver?.stop();
    for (const home of madeHomes.splice(0)) rmSync(home, { recursive: true, force: true });
  });
  return {
    get name() {
      if (!name) throw new Error("the virtual display is not up yet");
      return name;
    },
  };
}

/** A port of 127.0.0.1 that nothing listens on now. */
export function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => (typeof address === "object" && address ? resolvePort(address.port) : reject(new Error("no port"))));
    });
  });
}

/** The environment of the program: its own home and data folders, the test's display, no session bus. */
export function programEnv(home: string, display: string, extra: Record<string, string>): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = { ...process.env };
  delete env.WAYLAND_DISPLAY;
  delete env.AT_SPI_BUS_ADDRESS;
  for (const dir of ["home", "data", "config", "cache", "runtime"]) mkdirSync(join(home, dir), { recursive: true, mode: 0o700 });
  return {
    ...env,
    HOME: join(home, "home"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_RUNTIME_DIR: join(home, "runtime"),
    // No session bus: nothing may start one on the test's X server.
    DBUS_SESSION_BUS_ADDRESS: "disabled:",
    DISPLAY: display,
    GDK_BACKEND: "x11",
    NO_AT_BRIDGE: "1",
    LOM_DEBUG_CONSOLE: "1",
    ...extra,
  };
}

/** The pid of the driver's child that runs `program`, once it has started. */
function childRunning(parent: number, program: string): number | null {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid !== parent) continue;
      const argv0 = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0")[0];
      if (resolve(argv0) === resolve(program)) return Number(entry);
    } catch {
      // The process ended while we looked.
    }
  }
  return null;
}

/** Whether the process runs (not ended, not a zombie). */
export function isRunning(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

async function waitUntil<T>(probe: () => Promise<T | null | undefined | false> | T | null | undefined | false, what: string, timeoutMs = WAIT_MS): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown = null;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${lastError ? `: ${String(lastError)}` : ""}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** Text to match: exactly this string (spaces trimmed and folded), or a pattern. */
export type TextMatch = string | RegExp;

type Query = { kind: "role" | "label" | "text"; role?: string; name?: { source: string; flags: string } | { exact: string } };

function wireMatch(name: TextMatch | undefined): Query["name"] {
  if (name === undefined) return undefined;
  return typeof name === "string" ? { exact: name } : { source: name.source, flags: name.flags };
}

/*
 * Runs in the page: the elements that match, that a user sees and can use. Roles are the
 * explicit `role` or the implicit one of the few elements the client uses; the name is
 * aria-label, aria-labelledby, the label of a field or the text.
 */
const FIND_SCRIPT = `
const [query, within] = arguments;
const root = within || document;
const fold = (t) => (t || "").replace(/\\s+/g, " ").trim();
const matches = (text) => {
  if (!query.name) return true;
  text = fold(text);
  return "exact" in query.name ? text === query.name.exact : new RegExp(query.name.source, query.name.flags).test(text);
};
const implicitRole = (el) => {
  const tag = el.tagName.toLowerCase();
  const type = (el.getAttribute("type") || "text").toLowerCase();
  if (tag === "button") return "button";
  if (tag === "a" && el.hasAttribute("href")) return "link";
  if (/^h[1-6]$/.test(tag)) return "heading";
  if (tag === "textarea") return "textbox";
  if (tag === "select") return el.multiple ? "listbox" : "combobox";
  if (tag === "input") {
    if (["button", "submit", "reset"].includes(type)) return "button";
    if (type === "checkbox") return "checkbox";
    if (type === "radio") return "radio";
    if (["text", "email", "password", "tel", "url", "search", "number"].includes(type)) return "textbox";
  }
  if (tag === "main") return "main";
  if (tag === "nav") return "navigation";
  if (tag === "dialog") return "dialog";
  if (tag === "table") return "table";
  if (tag === "tr") return "row";
  if (tag === "li") return "listitem";
  if (tag === "article") return "article";
  if (tag === "section" && (el.hasAttribute("aria-label") || el.hasAttribute("aria-labelledby"))) return "region";
  return null;
};
const roleOf = (el) => (el.getAttribute("role") || "").split(" ")[0] || implicitRole(el);
const labelOf = (el) => {
  const aria = el.getAttribute("aria-label");
  if (aria) return aria;
  const by = el.getAttribute("aria-labelledby");
  if (by) return by.split(/\\s+/).map((id) => document.getElementById(id)?.textContent || "").join(" ");
  if (el.labels && el.labels.length) return Array.from(el.labels).map((l) => l.textContent).join(" ");
  return "";
};
const nameOf = (el) => {
  const label = labelOf(el);
  if (label) return label;
  if (el.tagName === "INPUT" && ["button", "submit", "reset"].includes(el.type)) return el.value;
  return el.innerText || el.textContent || el.getAttribute("title") || el.getAttribute("placeholder") || "";
};
const usable = (el) => {
  if (!el.isConnected || !el.checkVisibility({ visibilityProperty: true, opacityProperty: false })) return false;
  const box = el.getBoundingClientRect();
  if (box.width === 0 && box.height === 0) return false;
  if (el.closest("[disabled], [aria-disabled=true], [inert]")) return false;
  // The client's exported markup is painted before React hydrates it and before the layout's
  // effects (its shortcuts) run; until then a click or a key reaches no handler.
  if (document.querySelector('script[src*="/_next/"]') === null) return true;
  if (document.querySelector('[data-interactive="false"]') !== null) return false;
  return Object.keys(el).some((k) => k.startsWith("__reactProps$"));
};
let found;
if (query.kind === "role") {
  found = Array.from(root.querySelectorAll("*")).filter((el) => roleOf(el) === query.role && matches(nameOf(el)));
} else if (query.kind === "label") {
  found = Array.from(root.querySelectorAll("input, textarea, select, [role=textbox], [role=combobox], [role=checkbox], [role=switch]"))
    .filter((el) => matches(labelOf(el)));
} else {
  // The innermost elements whose own text matches.
  found = Array.from(root.querySelectorAll("body *")).filter(
    (el) => matches(el.innerText) && !Array.from(el.children).some((child) => matches(child.innerText)),
  );
}
return found.filter(usable);
`;

/** Runs in the page: whether a click at the element's centre reaches it, not an overlay on top. */
const ON_TOP_SCRIPT = `
const el = arguments[0];
el.scrollIntoView({ block: "center", inline: "center" });
const box = el.getBoundingClientRect();
const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
return hit !== null && (hit === el || el.contains(hit));
`;

const DRAW_MARK = "lom-test-draw-mark";

/** Runs in the page: a transparent pixel, out of the page's own tree, whose opacity changes each frame. */
const KEEP_DRAWING_SCRIPT = `
const mark = document.createElement("div");
mark.id = "${DRAW_MARK}";
mark.setAttribute("aria-hidden", "true");
mark.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;background:#000;opacity:0;pointer-events:none;will-change:opacity";
document.documentElement.append(mark);
const tick = () => {
  if (!mark.isConnected) return;
  // Below one step of a colour channel either way: the pixel stays as the page drew it.
  mark.style.opacity = mark.style.opacity === "0" ? "0.001" : "0";
  requestAnimationFrame(tick);
};
requestAnimationFrame(tick);
`;
const STOP_DRAWING_SCRIPT = `document.getElementById("${DRAW_MARK}")?.remove();`;

export interface FindOptions {
  /** Search only inside this element. */
  within?: WebElement;
  timeoutMs?: number;
}

export interface DesktopWindow {
  driver: WebDriver;
  /** The program's pid (a child of the driver). */
  pid: number;
  /** The program's home and data folders; pass it again to start it over the same data. */
  home: string;
  /** The program's and the driver's output, for failure messages. */
  output: () => string;
  /** The element with this role (and accessible name), once a user could use it. */
  byRole: (role: string, name?: TextMatch, options?: FindOptions) => Promise<WebElement>;
  /** The form field with this label, once a user could type into it. */
  byLabel: (label: TextMatch, options?: FindOptions) => Promise<WebElement>;
  /** The innermost element showing this text, once it shows. */
  byText: (text: TextMatch, options?: FindOptions) => Promise<WebElement>;
  /** Clicks the element once nothing covers it (a toast or a closing menu). */
  click: (element: WebElement) => Promise<void>;
  /** Runs `body` (the body of an async function; its arguments in `arguments`) in the page. */
  run: <T>(body: string, ...args: unknown[]) => Promise<T>;
  /** The page's own screenshot (a PNG in base64), as the engine draws it without the toolkit's popups. */
  screenshot: () => Promise<string>;
  /** Waits until `probe` answers a truthy value, which it returns. */
  waitUntil: <T>(probe: () => Promise<T | null | undefined | false>, what: string, timeoutMs?: number) => Promise<T>;
  /** Closes the window as a user would (the program writes its storage and ends), then the driver. */
  close: () => Promise<void>;
}

export interface OpenOptions {
  /** The program's folders of a previous run; a fresh one when left out. */
  home?: string;
  /** More environment for the program (a D-Bus system bus, for example). */
  env?: Record<string, string>;
  /** Another process holds the program's port: the window is not waited for to serve it. */
  portTaken?: boolean;
  /** Runs once the driver listens, just before it starts the program (to change the machine under it). */
  beforeStart?: () => void;
  /** When a navigation answers: "none" at once, so a test can act as the page is being drawn. */
  pageLoad?: "none" | "eager" | "normal";
}

/**
 * Starts WebKitWebDriver on a free port and opens a session on the built program, whose main
 * window becomes the session's browsing context. Answers once the program serves its port.
 */
export async function openDesktopWindow(display: string, options: OpenOptions = {}): Promise<DesktopWindow> {
  if (!options.portTaken && (await isPortOpen(DESKTOP_PORT))) throw new Error(`port ${DESKTOP_PORT} is in use; the desktop program needs it`);
  let home = options.home;
  if (home === undefined) {
    home = mkdtempSync(join(tmpdir(), "lom-window-"));
    madeHomes.push(home);
  }
  const port = await freePort();
  const driverProcess = startProcess("WebKitWebDriver", WEBDRIVER_BINARY, [`--port=${port}`], {
    cwd: home,
    env: programEnv(home, display, options.env ?? {}),
  });
  const output = () => driverProcess.output();
  let driver: WebDriver | null = null;
  let pid = 0;
  const stopAll = async () => {
    if (pid && isRunning(pid)) process.kill(pid, "SIGKILL");
    await driverProcess.stop();
  };
  try {
    await waitUntil(async () => driverProcess.child.exitCode === null && (await isPortOpen(port)), "WebKitWebDriver to listen");
    options.beforeStart?.();
    const executor = new Executor(new HttpClient(`http://127.0.0.1:${port}`));
    driver = WebDriver.createSession(executor, {
      "webkitgtk:browserOptions": { binary: DESKTOP_PROGRAM, args: ["--automation"] },
      ...(options.pageLoad ? { pageLoadStrategy: options.pageLoad } : {}),
    } as never);
    // The driver answers the new session only once the program has started and connected; a
    // program that ends before that leaves the request unanswered, so the wait has a limit and
    // the driver's output (the program's own among it) tells why.
    let sessionTimer: NodeJS.Timeout | undefined;
    try {
      await Promise.race([
        driver.getSession(),
        new Promise((_, reject) => {
          sessionTimer = setTimeout(() => reject(new Error(`the program's session did not open within ${WAIT_MS / 1000} s`)), WAIT_MS);
        }),
      ]);
    } finally {
      clearTimeout(sessionTimer);
    }
    pid = await waitUntil(() => childRunning(driverProcess.child.pid!, DESKTOP_PROGRAM), "the program to start");
    if (!options.portTaken) await waitUntil(() => isPortOpen(DESKTOP_PORT), `the program to serve port ${DESKTOP_PORT}`);
  } catch (error) {
    await stopAll();
    throw new Error(`${String(error)}\n${output()}`);
  }
  const session = driver;

  const find = (query: Query, what: string, options: FindOptions = {}) =>
    waitUntil(
      async () => {
        const found = (await session.executeScript(FIND_SCRIPT, query, options.within ?? null)) as WebElement[];
        return found.length > 0 ? found[0] : null;
      },
      what,
      options.timeoutMs,
    );

  return {
    driver: session,
    pid,
    home,
    output,
    byRole: (role, name, options) => find({ kind: "role", role, name: wireMatch(name) }, `the ${role} ${name ?? ""}`, options),
    byLabel: (label, options) => find({ kind: "label", name: wireMatch(label) }, `the field labelled ${label}`, options),
    byText: (text, options) => find({ kind: "text", name: wireMatch(text) }, `the text ${text}`, options),
    click: async (element) => {
      await waitUntil(async () => (await session.executeScript(ON_TOP_SCRIPT, element)) as boolean, "the element to be uncovered");
      await element.click();
    },
    run: <T>(body: string, ...args: unknown[]) =>
      session.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const args = Array.prototype.slice.call(arguments, 0, -1);
         (async function () { ${body} }).apply(null, args).then(
           (value) => done({ ok: true, value }),
           (error) => done({ ok: false, error: String(error && error.message ? error.message : error) }));`,
        ...args,
      ).then((answer) => {
        const result = answer as { ok: boolean; value?: T; error?: string };
        if (!result.ok) throw new Error(`the page's script failed: ${result.error}`);
        return result.value as T;
      }),
    screenshot: async () => {
      // The engine answers a screenshot after its next drawn frame, and a page at rest draws none:
      // a mark no one sees is changed on every frame while the shot is taken.
      await session.executeScript(KEEP_DRAWING_SCRIPT);
      try {
        return await session.takeScreenshot();
      } finally {
        // A session that failed the shot fails this too: the shot's own error is the one to tell.
        await session.executeScript(STOP_DRAWING_SCRIPT).catch(() => undefined);
      }
    },
    waitUntil: (probe, what, timeoutMs) => waitUntil(probe, what, timeoutMs),
    close: async () => {
      // SIGTERM closes the window as its close button would; the driver would only kill it.
      if (isRunning(pid)) process.kill(pid, "SIGTERM");
      try {
        await waitUntil(() => !isRunning(pid), "the program to end after SIGTERM", 15_000);
      } finally {
        await session.quit().catch(() => undefined);
        await stopAll();
      }
    },
  };
}

/** Signs in on the window's sign-in page with an account that needs no code step, and waits for the dashboard. */
export async function signInToWindow(win: DesktopWindow, account: { email: string; password: string }): Promise<void> {
  await (await win.byLabel("Email sau telefon")).sendKeys(account.email);
  await (await win.byLabel("Parolă")).sendKeys(account.password);
  await win.click(await win.byRole("button", "Autentificare"));
  await win.byRole("heading", "Astăzi");
}

/** Signs in and switches "Stocare pe dispozitiv" on, so that writes wait on the device while the service is away. */
export async function signInWithDeviceStorage(win: DesktopWindow, account: { email: string; password: string } = DEMO_OWNER): Promise<void> {
  await signInToWindow(win, account);
  await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/aplicatie`);
  await win.click(await win.byRole("switch", "Stocare pe dispozitiv (offline)"));
  await win.waitUntil(async () => (await win.run<string | null>(`return localStorage.getItem("lomerp-offline-pref");`))?.includes('"storeOnDevice":true'), "the choice to be stored");
}

/** Closes the toasts (one under the pointer never fades) so that they uncover what lies beneath. */
export async function dismissToasts(win: DesktopWindow): Promise<void> {
  await win.waitUntil(async () => {
    const toasts = await win.driver.findElements({ css: "[data-sonner-toast]" });
    if (toasts.length === 0) return true;
    try {
      await (await win.byRole("button", "Close toast", { within: toasts[0], timeoutMs: 2_000 })).click();
    } catch {
      // It was fading already; look again.
    }
    return false;
  }, "the toasts to close");
}
