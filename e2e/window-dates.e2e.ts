// Date fields in the program's window, used with a real pointer and keyboard through the X
// server: a click opens one calendar, a date typed right after it goes in day first, a click on a
// day of the calendar takes it, and Escape closes the calendar alone, not the dialog or form
// around the field. On the offer editor, the invoice form and the collection dialog.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";
import { canSendRealInput, xInput, type XInput } from "./support/x-input";

const standinUrl = inject("standinUrl");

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

describe.skipIf(!standinUrl || !canRunWindowTests || !canSendRealInput)("date fields in the program's window, with a real pointer and keyboard", () => {
  const display = useVirtualDisplay();

  it("opens one calendar, takes a typed date day first and a picked day, and Escape closes only the calendar", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      // The pages' language is Romanian whatever the system's locale (here "C").
      expect(await win.run<string>(`return navigator.language;`)).toBe("ro-RO");
      const input = await xInput(win, display.name);

      for (const place of PLACES) {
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
          await expectNoEnginePicker(win, input, `${place.name}, ${what}`);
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
      }
    } finally {
      await win.close();
    }
  });
});

/**
 * No picker of the engine's own is up: the program shows its main window alone. The engine's
 * popup would have come with the click; a round trip through the page (after it) orders the check.
 */
async function expectNoEnginePicker(win: DesktopWindow, input: XInput, what: string) {
  await win.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
  const shown = await input.shownWindows();
  expect(shown, `${what}: the program's windows on the screen`).toHaveLength(1);
}

