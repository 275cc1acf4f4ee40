/**
 * Real input for window tests: pointer and keys sent through the test's own X server with
 * xdotool, as a user's hands would. WebDriver's events go into the page and open no toolkit
 * popup (the engine's date picker, menus); these reach the program as any user's do.
 *
 *   const input = await xInput(win, display.name);
 *   await input.click(await win.byLabel("Data"));
 *   await input.type("15.03.2025");
 *   await input.key("Escape");
 *   await input.shownWindows();   // the program's windows on the screen, popups included
 */
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { error as seleniumError, type WebElement } from "selenium-webdriver";
import type { DesktopWindow } from "./desktop-window";

const XDOTOOL = "/usr/bin/xdotool";
const XWININFO = "/usr/bin/xwininfo";

/** Whether this machine can send real input (xdotool and xwininfo installed). */
export const canSendRealInput = existsSync(XDOTOOL) && existsSync(XWININFO);

function run(program: string, args: string[], display: string): Promise<{ code: number; out: string }> {
  return new Promise((resolve, reject) => {
    execFile(program, args, { env: { ...process.env, DISPLAY: display }, timeout: 20_000 }, (error, stdout, stderr) => {
      if (error && typeof error.code !== "number") reject(new Error(`${program} ${args.join(" ")}: ${error.message}\n${stderr}`));
      else resolve({ code: error ? Number(error.code) : 0, out: stdout });
    });
  });
}

async function xdotool(display: string, ...args: string[]): Promise<string> {
  const { code, out } = await run(XDOTOOL, args, display);
  if (code !== 0) throw new Error(`xdotool ${args.join(" ")} failed (${code})`);
  return out;
}

/**
 * Moves the pointer to (x, y) and returns once the X server has it there. xdotool's own wait is
 * for a move: asked to go where the pointer already is, it waits 15 s for one that never comes.
 */
async function movePointer(display: string, x: number, y: number): Promise<void> {
  const here = await pointerAt(display);
  if (here.x === x && here.y === y) return;
  await xdotool(display, "mousemove", "--sync", String(x), String(y));
}

async function pointerAt(display: string): Promise<{ x: number; y: number }> {
  const here = await xdotool(display, "getmouselocation", "--shell");
  return { x: Number(/^X=(-?\d+)$/m.exec(here)?.[1]), y: Number(/^Y=(-?\d+)$/m.exec(here)?.[1]) };
}

/** A window of the program mapped on the screen, with its place and size. */
export interface ShownWindow {
  id: string;
  x: number;
  y: number;
  width: number;
  height: number;
  overrideRedirect: boolean;
}

/** Every window of the process `pid` that is mapped and viewable: its toplevels and its popups. */
async function shownWindowsOf(display: string, pid: number): Promise<ShownWindow[]> {
  const { code, out } = await run(XDOTOOL, ["search", "--all", "--onlyvisible", "--pid", String(pid)], display);
  if (code !== 0) return [];
  const shown: ShownWindow[] = [];
  for (const id of out.split(/\s+/).filter(Boolean)) {
    const info = await run(XWININFO, ["-id", id], display);
    if (info.code !== 0) continue;
    const field = (name: string) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info.out)?.[1] ?? NaN);
    if (!/Map State: IsViewable/.test(info.out)) continue;
    shown.push({
      id,
      x: field("Absolute upper-left X"),
      y: field("Absolute upper-left Y"),
      width: field("Width"),
      height: field("Height"),
      overrideRedirect: /Override Redirect State: yes/.test(info.out),
    });
  }
  return shown;
}

export interface XInput {
  /** Moves the pointer onto the element (its centre, or `at` from its top left) and clicks there. */
  click: (element: WebElement, at?: { x: number; y: number }) => Promise<void>;
  /** Types the text into whatever has the keyboard. */
  type: (text: string) => Promise<void>;
  /** Presses and releases one key (an X key name: "Escape", "Tab", "alt+Down"). */
  key: (name: string) => Promise<void>;
  /** The program's windows shown on the screen now: its main window, and any popup over it. */
  shownWindows: () => Promise<ShownWindow[]>;
  /** Where the page's top left corner lies on the screen. */
  pageOffset: { x: number; y: number };
}

/**
 * Real input for the window `win` on `display`. Where the page lies on the screen is measured
 * once, by moving the pointer over it and reading back where the page saw it.
 */
export async function xInput(win: DesktopWindow, display: string): Promise<XInput> {
  const main = await win.waitUntil(async () => {
    const shown = await shownWindowsOf(display, win.pid);
    return shown.find((w) => !w.overrideRedirect && w.width > 200 && w.height > 200) ?? null;
  }, "the program's window on the screen");
  await win.run(`
    window.__lomPointer = null;
    window.addEventListener("mousemove", (e) => { window.__lomPointer = [e.clientX, e.clientY]; }, { capture: true });
  `);
  // Two moves a known step apart: the second one seen is where the pointer is now.
  // Not where the pointer already is (an earlier window's test may have left it there): the page
  // sees only a move.
  const here = await pointerAt(display);
  const inset = here.x === main.x + 40 && here.y === main.y + 40 ? 60 : 40;
  const first = { x: main.x + inset, y: main.y + inset };
  await xdotool(display, "mousemove", "--sync", String(first.x), String(first.y));
  let last: string | null = null;
  const seenFirst = await win.waitUntil(async () => {
    const now = await win.run<[number, number] | null>(`return window.__lomPointer;`);
    const same = now !== null && JSON.stringify(now) === last;
    last = now && JSON.stringify(now);
    return same ? now : null;
  }, "the page to see the pointer");
  const step = 17;
  await movePointer(display, first.x + step, first.y + step);
  const seen = await win.waitUntil(async () => {
    const now = await win.run<[number, number] | null>(`return window.__lomPointer;`);
    return now && now[0] - seenFirst[0] === step && now[1] - seenFirst[1] === step ? now : null;
  }, "the page to see the pointer move");
  const offset = { x: first.x + step - seen[0], y: first.y + step - seen[1] };

  const pointAt = async (element: WebElement, at?: { x: number; y: number }) => {
    const box = await win.run<{ left: number; top: number; width: number; height: number } | null>(
      `const el = arguments[0];
       el.scrollIntoView({ block: "center", inline: "nearest" });
       await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
       if (!el.isConnected) return null;
       const b = el.getBoundingClientRect();
       return { left: b.left, top: b.top, width: b.width, height: b.height };`,
      element,
    );
    // An element the page has let go of measures all zeros, and the press would land in the page's
    // top left corner: the caller finds the element drawn in its place instead.
    if (!box) throw new seleniumError.StaleElementReferenceError("the element is no longer in the page");
    const x = box.left + (at ? at.x : box.width / 2);
    const y = box.top + (at ? at.y : box.height / 2);
    return { x: Math.round(offset.x + x), y: Math.round(offset.y + y) };
  };

  return {
    click: async (element, at) => {
      const point = await pointAt(element, at);
      await movePointer(display, point.x, point.y);
      await xdotool(display, "click", "1");
    },
    type: async (text) => {
      await xdotool(display, "type", "--delay", "40", text);
    },
    key: async (name) => {
      await xdotool(display, "key", name);
    },
    shownWindows: () => shownWindowsOf(display, win.pid),
    pageOffset: offset,
  };
}
