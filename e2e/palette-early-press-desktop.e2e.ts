// The command palette opened by a Ctrl+K or a press of the search button made as soon as a page's
// markup is drawn: before its scripts have hydrated it and before the palette's code has arrived.
// In the program's window with real presses through the X server (e2e/palette-early-press.e2e.ts
// holds the code back in Chromium). Every such press opens the palette, once.
import { error as seleniumError, type WebElement } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";
import { canSendRealInput, xInput, type XInput } from "./support/x-input";

const standinUrl = inject("standinUrl");

const PAGES = ["/dashboard", "/facturi", "/clienti", "/setari/cont", "/transport/curse"];
const PRESSES_EACH = 4;

/** Runs in the page: once the new document's search button is drawn, it and whether the layout's effects have run. */
const DRAWN_SCRIPT = `
if (window.__lomOldDocument) return null;
const button = document.querySelector("[data-open-search]");
if (!button || button.getBoundingClientRect().width === 0) return null;
// What reached the page, for a failure's message.
window.__lomPresses = [];
const seen = (e) => {
  const on = e.target.closest?.("[data-open-search]") ? "button" + (e.target.isConnected ? "" : " (gone)") : e.target.nodeName;
  window.__lomPresses.push(e.type + (e.key ? ":" + e.key : "") + " on " + on + " @" + Math.round(performance.now()));
};
for (const type of ["keydown", "mousedown", "mouseup", "click"]) window.addEventListener(type, seen, true);
return { button, hydrated: document.querySelector('[data-interactive="true"]') !== null };
`;

const STATE_SCRIPT = `return JSON.stringify({ presses: window.__lomPresses, early: window.__lomEarlySearch, interactive: document.querySelector("[data-interactive]")?.getAttribute("data-interactive"), path: location.pathname, dialogs: document.querySelectorAll('[role="dialog"]').length });`;

const PALETTE_SCRIPT = `return document.querySelector('[role="dialog"] [role="combobox"][aria-label="Caută"]') !== null;`;

/** Leaves for `path` and answers as soon as its search button is drawn. */
async function drawnPage(win: DesktopWindow, path: string): Promise<{ button: WebElement; hydrated: boolean }> {
  await win.run(`window.__lomOldDocument = true;`);
  await win.driver.get(`http://localhost:${DESKTOP_PORT}${path}`);
  // Asked again at once, not every 100 ms as `waitUntil` does: the press is to follow the drawing closely.
  const deadline = Date.now() + 30_000;
  for (;;) {
    const drawn = await win.run<{ button: WebElement; hydrated: boolean } | null>(DRAWN_SCRIPT).catch(() => null);
    if (drawn) return drawn;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${path} to be drawn`);
  }
}

/**
 * Presses the search button drawn now. The layout may draw it afresh just as it is found; no press
 * has been sent then, and the new one is pressed.
 */
async function pressSearchButton(win: DesktopWindow, input: XInput, drawn: WebElement): Promise<void> {
  let button = drawn;
  for (let tries = 0; ; tries += 1) {
    try {
      return await input.click(button);
    } catch (error) {
      if (!(error instanceof seleniumError.StaleElementReferenceError) || tries >= 20) throw error;
    }
    button = await win.waitUntil(() => win.run<WebElement | null>(`return document.querySelector("[data-open-search]");`), "the search button drawn afresh");
  }
}

async function paletteOpens(win: DesktopWindow, what: string): Promise<void> {
  try {
    await win.waitUntil(() => win.run<boolean>(PALETTE_SCRIPT), `the palette to open on ${what}`);
  } catch (error) {
    throw new Error(`${String(error)}; the page saw ${await win.run<string>(STATE_SCRIPT).catch(() => "nothing")}`);
  }
}

async function closePalette(win: DesktopWindow, input: XInput): Promise<void> {
  await input.key("Escape");
  await win.waitUntil(async () => !(await win.run<boolean>(PALETTE_SCRIPT)), "the palette to close");
}

describe.skipIf(!standinUrl || !canRunWindowTests || !canSendRealInput)("the command palette on a press right after a page is drawn, in the program's window", () => {
  const display = useVirtualDisplay();

  it("opens on every Ctrl+K and every press of the search button made as the page draws", { timeout: 300_000 }, async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name, { pageLoad: "none" });
    try {
      await signInToWindow(win, DEMO_OWNER);
      const input = await xInput(win, display.name);
      let beforeHydration = 0;
      for (let i = 0; i < PRESSES_EACH * PAGES.length; i += 1) {
        const path = PAGES[i % PAGES.length];
        const byButton = i % 2 === 1;
        const what = `${byButton ? "the search button" : "Ctrl+K"} on ${path} (press ${i + 1})`;
        const drawn = await drawnPage(win, path);
        if (byButton) await pressSearchButton(win, input, drawn.button);
        else await input.key("ctrl+k");
        if (!drawn.hydrated) beforeHydration += 1;
        await paletteOpens(win, what);
        // Opened once: the press was not also taken a second time, which would have closed it again.
        await win.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
        expect(await win.run<boolean>(PALETTE_SCRIPT), what).toBe(true);
        await closePalette(win, input);
      }
      // What the presses met is said, so a run where none came before the page was ready is seen.
      console.info(`palette presses made before the page was hydrated: ${beforeHydration} of ${PRESSES_EACH * PAGES.length}`);
    } finally {
      await win.close();
    }
  });
});
