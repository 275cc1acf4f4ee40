// Date fields in the program's window, used with a real pointer and keyboard through the X
// server: a click opens one calendar, a date typed right after it goes in day first, a click on a
// day of the calendar takes it, and Escape closes the calendar alone, not the dialog or form
// around the field. On the offer editor, the invoice form and the collection dialog. Space opens
// the calendar and moves nothing (the offer and contract editors).
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import type { WebElement } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";
import { canGrabScreen, grabScreen, pngOf, pointsDrawnOver, readScreenshot } from "./support/screen-grab";
import { REPO_ROOT } from "./support/servers";
import { canSendRealInput, xInput, type XInput } from "./support/x-input";

const standinUrl = inject("standinUrl");
const SHOTS = resolve(REPO_ROOT, "build/screenshots");
// The engine's picker covers some 30,000 points; edges drawn a shade apart stay far below this.
const DRAWN_OVER_LIMIT = 400;

/** Where a date field is, what opens it, and what holds it there (a CSS selector and its name). */
const PLACES = [
  {
    name: "the offer editor",
    path: "/oferte/1/edit",
    field: "Data emiterii",
    holder: { css: "main", name: /Ofertă / },
  },
  {
    name: "the invoice form",
    path: "/facturi",
    open: async (win: DesktopWindow) => win.click(await win.byRole("button", "Adaugă factură")),
    field: "Data emiterii",
    holder: { css: "section[aria-label^='Formular']", name: /./ },
  },
  {
    name: "the collection dialog",
    path: "/facturi",
    open: async (win: DesktopWindow) => {
      await win.click(await win.byRole("button", "Acțiuni FCT-0041"));
      await win.click(await win.byRole("menuitem", "Încasează plată"));
    },
    field: "Data plății",
    holder: { css: "[role=dialog]", name: /Încasează factura FCT-0041/ },
  },
] as const;

/** Date fields far enough down their page that a page scroll on Space would move them. */
const SPACE_PLACES = [
  { name: "the offer editor", path: "/oferte/1/edit", field: "Data emiterii" },
  { name: "the contract editor", path: "/contracte/101/edit", field: "Valabil de la" },
] as const;

type Placement = { top: number; scrolled: number; value: string };

/** Runs in the page: where the field is and how far anything scrolled, once five frames in a row agree. */
const PLACEMENT_SCRIPT = `
const field = arguments[0];
const read = () => {
  let scrolled = window.scrollY;
  for (const el of document.querySelectorAll("*")) scrolled += el.scrollTop;
  return { top: Math.round(field.getBoundingClientRect().top), scrolled: Math.round(scrolled), value: field.value };
};
const frame = () => new Promise((r) => requestAnimationFrame(r));
let last = read();
for (let same = 0; same < 5; ) {
  await frame();
  const now = read();
  same = JSON.stringify(now) === JSON.stringify(last) ? same + 1 : 0;
  last = now;
}
return last;
`;

/** Runs in the page: the client's calendars shown, whether the holder is still there, no prompt over it. */
const STATE_SCRIPT = `
const [field, css, source] = arguments;
const calendars = Array.from(document.querySelectorAll('[aria-label="Calendar"]')).filter((c) => c.checkVisibility());
const named = new RegExp(source);
const holder = Array.from(document.querySelectorAll(css)).some((el) => el.checkVisibility() && named.test(el.textContent || ""));
const prompt = Array.from(document.querySelectorAll('[role="alertdialog"]')).map((el) => el.textContent || "").join(" | ");
return { value: field.value, calendars: calendars.length, holder, prompt, focused: document.activeElement === field };
`;

type FieldState = { value: string; calendars: number; holder: boolean; prompt: string; focused: boolean };

describe.skipIf(!standinUrl || !canRunWindowTests || !canSendRealInput || !canGrabScreen)("date fields in the program's window, with a real pointer and keyboard", () => {
  const display = useVirtualDisplay();

  // A window of its own for each place, so each has a whole test's time for its walk.
  it.each(PLACES)("on $name: opens one calendar, takes a typed date day first and a picked day, and Escape closes only the calendar", async (place) => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      // The pages' language is Romanian whatever the system's locale (here "C").
      expect(await win.run<string>(`return navigator.language;`)).toBe("ro-RO");
      const input = await xInput(win, display.name);

      await win.driver.get(`http://localhost:${DESKTOP_PORT}${place.path}`);
      if ("open" in place) {
        await dismissToasts(win);
        await place.open(win);
      }
      const field = await win.byLabel(place.field);
      const state = () => win.run<FieldState>(STATE_SCRIPT, field, place.holder.css, place.holder.name.source);
      const settle = (what: string, done: (s: FieldState) => boolean) =>
        win.waitUntil(async () => {
          const now = await state();
          return done(now) ? now : null;
        }, `${place.name}: ${what}`);
      const oneCalendar = async (what: string) => {
        await settle(`${what}: the client's calendar`, (s) => s.calendars === 1);
        await expectNoEnginePicker(win, input, display.name, field, `${place.name}, ${what}`);
      };
      const leftPadding = await win.run<number>(`return parseFloat(getComputedStyle(arguments[0]).paddingLeft);`, field);

      // A click on the day part, then a date typed as a Romanian user types it.
      await input.click(field, { x: leftPadding + 4, y: 12 });
      await oneCalendar("after a click");
      await input.type("15.03.2025");
      let now = await settle("the typed date in the field", (s) => s.value === "2025-03-15");
      expect(now, place.name).toMatchObject({ calendars: 0, holder: true, prompt: "" });

      // A day of the calendar, taken on the first click.
      await input.click(field);
      await oneCalendar("opened again");
      const calendar = await win.byRole("dialog", "Calendar");
      const day = await win.byRole("button", /, 20 martie 2025/, { within: calendar });
      await input.click(day);
      now = await settle("the picked day in the field", (s) => s.value === "2025-03-20" && s.calendars === 0);
      expect(now, place.name).toMatchObject({ holder: true, prompt: "", focused: true });

      // Escape closes the calendar, and nothing else.
      await input.click(field);
      await oneCalendar("before Escape");
      await input.key("Escape");
      now = await settle("the calendar to close on Escape", (s) => s.calendars === 0);
      // What Escape reached beyond the calendar has had its turn once the page has drawn again.
      await win.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
      now = await state();
      expect(now, place.name).toMatchObject({ value: "2025-03-20", holder: true, prompt: "" });
      expect((await input.shownWindows()).length, place.name).toBe(1);
    } finally {
      await win.close();
    }
  });

  it("opens the calendar on Space without moving the page", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      const input = await xInput(win, display.name);
      for (const place of SPACE_PLACES) {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}${place.path}`);
        const field = await win.byLabel(place.field);
        const state = () => win.run<FieldState>(STATE_SCRIPT, field, "body", ".");
        // The field gets the keyboard from a real click; Escape puts its calendar away again.
        await input.click(field);
        await win.waitUntil(async () => ((await state()).calendars === 1 ? true : null), `${place.name}: the calendar on a click`);
        await input.key("Escape");
        await win.waitUntil(async () => ((await state()).calendars === 0 ? true : null), `${place.name}: the calendar put away`);
        const before = await win.run<Placement>(PLACEMENT_SCRIPT, field);

        await input.key("space");
        const now = await win.waitUntil(async () => {
          const s = await state();
          return s.calendars === 1 ? s : null;
        }, `${place.name}: the calendar on Space`);
        expect(now, place.name).toMatchObject({ value: before.value, focused: true, prompt: "" });
        // A scroll the key started runs over the next frames: the page is read once it holds still.
        const after = await win.run<Placement>(PLACEMENT_SCRIPT, field);
        expect(after, `${place.name}: where the field and the page are after Space`).toEqual({ ...before, value: now.value });
        await input.key("Escape");
      }
    } finally {
      await win.close();
    }
  });
});

/**
 * The program shows the page alone around the field: no popup window of its own, and nothing the
 * toolkit draws over the page (the engine's picker is a popover inside the window). The screen is
 * held against the page's own screenshot, taken before and after it, until both of those agree.
 */
async function expectNoEnginePicker(win: DesktopWindow, input: XInput, display: string, field: WebElement, what: string) {
  expect(await input.shownWindows(), `${what}: the program's windows on the screen`).toHaveLength(1);
  const box = await win.run<{ left: number; top: number; right: number; bottom: number }>(
    `const b = arguments[0].getBoundingClientRect(); return { left: b.left, top: b.top, right: b.right, bottom: b.bottom };`,
    field,
  );
  // Where a picker of the field's opens: beside and below it.
  const area = { x: Math.round(box.left - 320), y: Math.round(box.top - 40), width: Math.round(box.right - box.left + 640), height: Math.round(box.bottom - box.top + 420) };
  const { screen, page } = await win.waitUntil(async () => {
    await win.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
    const before = readScreenshot(await win.screenshot());
    const screen = await grabScreen(display);
    const after = readScreenshot(await win.screenshot());
    return pointsDrawnOver(before, after, { x: 0, y: 0 }, area) === 0 ? { screen, page: after } : null;
  }, `${what}: the page to hold still`);
  const over = pointsDrawnOver(screen, page, input.pageOffset, area);
  if (over > DRAWN_OVER_LIMIT) {
    mkdirSync(SHOTS, { recursive: true });
    const name = what.replace(/[^a-z0-9]+/gi, "-");
    writeFileSync(resolve(SHOTS, `dates-${name}-screen.png`), pngOf(screen));
    writeFileSync(resolve(SHOTS, `dates-${name}-page.png`), pngOf(page));
  }
  expect(over, `${what}: points of the screen drawn over the page around the field`).toBeLessThanOrEqual(DRAWN_OVER_LIMIT);
}
