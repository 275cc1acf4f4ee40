// What the engines draw themselves: drop-down lists, date fields and letters, in the program's
// window and in Chromium, on five forms; each form's screenshot goes to build/screenshots.
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInToWindow, signInWithDeviceStorage, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { REPO_ROOT } from "./support/servers";
import { DEMO_OWNER, useSignedInBrowser, waitForHydration, waitForSignedInPage } from "./support/session";

const baseUrl = inject("baseUrl");
const standinUrl = inject("standinUrl");
const SHOTS = resolve(REPO_ROOT, "build/screenshots");

/**
 * Runs in the page: every drop-down list shown against a text field given the same classes in
 * the same place (the screens style both with one class), and the letters the page draws.
 */
const LOOK_SCRIPT = `
const lists = Array.from(document.querySelectorAll("select:not([multiple])")).filter((s) => s.checkVisibility());
const measured = lists.map((select) => {
  const field = document.createElement("input");
  field.type = "text";
  field.className = select.className;
  select.after(field);
  const pair = { select: Math.round(select.getBoundingClientRect().height), field: Math.round(field.getBoundingClientRect().height) };
  field.remove();
  const style = getComputedStyle(select);
  return { ...pair, appearance: style.appearance || style.webkitAppearance, background: style.backgroundColor, label: select.getAttribute("aria-label") || select.name || "" };
});
return {
  lists: measured,
  font: getComputedStyle(document.body).fontFamily.split(",")[0].replace(/"/g, "").trim(),
  interLoaded: Array.from(document.fonts).some((f) => f.family.replace(/"/g, "") === "Inter Variable" && f.status === "loaded"),
};
`;

type Look = {
  lists: { select: number; field: number; appearance: string; background: string; label: string }[];
  font: string;
  interLoaded: boolean;
};

function expectInputLook(look: Look) {
  expect(look.lists.length).toBeGreaterThan(0);
  for (const list of look.lists) {
    expect(list.appearance, list.label).toBe("none");
    expect(Math.abs(list.select - list.field), `${list.label}: ${list.select} px beside ${list.field} px`).toBeLessThanOrEqual(1);
  }
  expect(look.font).toBe("Inter Variable");
  expect(look.interLoaded).toBe(true);
}

/** The window's screenshot once it has drawn what the page holds now. */
async function windowShot(win: DesktopWindow, name: string) {
  await win.run(`await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
  writeFileSync(resolve(SHOTS, `look-window-${name}.png`), Buffer.from(await win.screenshot(), "base64"));
}

/** The five forms: where each is, what opens it, and a drop-down list beside a text field on it. */
const FORMS = [
  { name: "offer-editor", path: "/oferte/1/edit", ready: "input[type=date]" },
  { name: "new-invoice", path: "/facturi", open: "Adaugă factură", ready: "section[aria-label^='Formular'] select" },
  { name: "new-supplier", path: "/furnizori", open: "Adaugă furnizor", ready: "section[aria-label='Adaugă furnizor nou'] input" },
  { name: "new-expense", path: "/cheltuieli", open: "Adaugă cheltuială", ready: "[role=dialog] input[type=date]" },
  { name: "payments", path: "/plati", ready: "main table" },
] as const;

/** The filter chips of three lists: the pressed one ("Toate" when the page opens) must read. */
const CHIP_PAGES = ["/hr/concedii", "/tichete", "/echipament"] as const;

/** Runs in the page: the pressed chips of the page's chip groups, with the contrast of their text on their ground. */
const CHIP_SCRIPT = `
// Relative luminance of an rgb() colour, or of an oklch()/oklab() one from its lightness (near grey).
const light = (c) => {
  const [first, ...rest] = (c.match(/[\\d.]+%?/g) || []).map((n) => (n.endsWith("%") ? parseFloat(n) / 100 : Number(n)));
  if (/^okl/.test(c)) return first ** 3;
  const [r, g, b] = [first, ...rest.slice(0, 2)].map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
return Array.from(document.querySelectorAll('main [role="group"] button[aria-pressed="true"]')).map((chip) => {
  const style = getComputedStyle(chip);
  const [a, b] = [light(style.color), light(style.backgroundColor)].sort((x, y) => y - x);
  return { text: chip.textContent.trim(), color: style.color, background: style.backgroundColor, contrast: (a + 0.05) / (b + 0.05) };
});
`;

type Chip = { text: string; color: string; background: string; contrast: number };

function expectReadableChips(chips: Chip[], page: string) {
  expect(chips.map((c) => c.text), page).toContain("Toate");
  for (const chip of chips) expect(chip.contrast, `${page} "${chip.text}": ${chip.color} on ${chip.background}`).toBeGreaterThanOrEqual(4.5);
}

describe.skipIf(!standinUrl || !canRunWindowTests)("drop-down lists, date fields and letters in the program's window", () => {
  const display = useVirtualDisplay();

  async function openForm(win: DesktopWindow, form: (typeof FORMS)[number]) {
    await win.driver.get(`http://localhost:${DESKTOP_PORT}${form.path}`);
    if ("open" in form) {
      await dismissToasts(win);
      await win.click(await win.byRole("button", form.open));
    }
    await win.waitUntil(() => win.run<boolean>(`return document.querySelector(arguments[0]) !== null && document.fonts.status === "loaded";`, form.ready), "the form and its letters");
  }

  it("draws every drop-down list like the inputs, in the client's own letters, with no № for Nr.", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      mkdirSync(SHOTS, { recursive: true });
      for (const form of FORMS) {
        await openForm(win, form);
        expectInputLook(await win.run<Look>(LOOK_SCRIPT));
        await windowShot(win, form.name);
        if (form.name === "offer-editor") {
          // "Nr." is drawn as its three letters: a "№" glyph in its place is far narrower.
          const [together, apart] = await win.run<number[]>(`
            const label = Array.from(document.querySelectorAll("main *")).find((el) => el.childElementCount === 0 && el.textContent.trim().startsWith("Nr. Reg. Com."));
            const ctx = document.createElement("canvas").getContext("2d");
            ctx.font = getComputedStyle(label).font;
            return [ctx.measureText("Nr.").width, ["N", "r", "."].reduce((sum, c) => sum + ctx.measureText(c).width, 0)];
          `);
          expect(together).toBeGreaterThan(apart * 0.9);
        }
      }
    } finally {
      await win.close();
    }
  });

  it("offers a calendar on a date field that still takes a typed date", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      await openForm(win, FORMS[3]);
      const date = await win.byLabel("Data");
      await win.click(date);
      const calendar = await win.byRole("dialog", "Calendar");
      await windowShot(win, "calendar");
      // The 15th of the month it opens on (the field's month).
      await win.click(await win.byRole("button", /, 15 /, { within: calendar }));
      // The screen's own state took the day: it stays after the field loses focus, and the
      // expense dialog (a modal) is still open around it.
      await win.waitUntil(() => win.run<boolean>(`return /^\\d{4}-\\d{2}-15$/.test(arguments[0].value);`, date), "the picked day in the field");
      await win.byRole("dialog", "Cheltuială nouă");
      expect(await win.run<boolean>(`return document.querySelector('[aria-label="Calendar"]') === null;`)).toBe(true);

      // Typing closes the calendar and the typed date goes in, as before: from the field's first
      // part (the day: the pages speak Romanian), where a fresh focus puts the caret, with the
      // separators that move from part to part.
      await win.click(date);
      await win.byRole("dialog", "Calendar");
      await win.run(`arguments[0].blur(); arguments[0].focus();`, date);
      await win.driver.actions().sendKeys("04.03.2025").perform();
      await win.waitUntil(() => win.run<boolean>(`return document.querySelector('[aria-label="Calendar"]') === null;`), "the calendar to close on typing");
      await win.waitUntil(() => win.run<boolean>(`return arguments[0].value === "2025-03-04";`, date), "the typed date");
    } finally {
      await win.close();
    }
  });

  it("draws the pressed filter chip readable, dark with white text", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      for (const page of CHIP_PAGES) {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}${page}`);
        const chips = await win.waitUntil(async () => {
          const found = await win.run<Chip[]>(CHIP_SCRIPT);
          return found.length ? found : null;
        }, `the pressed chip on ${page}`);
        expectReadableChips(chips, page);
      }
    } finally {
      await win.close();
    }
  });

  it("keeps the sync pill clear of the assistant's button", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInWithDeviceStorage(win);
      // A customer saved while the service is down waits on the device: the pill counts it.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/clienti`);
      await win.click(await win.byRole("button", "Adaugă client"));
      const dialog = await win.byRole("dialog", "Adaugă client nou");
      await (await win.byLabel("Denumire *", { within: dialog })).sendKeys("Pastila Oprit SRL");
      await fetch(`${standinUrl}/__outage`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ mode: "down" }) });
      try {
        await win.click(await win.byRole("button", "Adaugă client", { within: dialog }));
        const pill = await win.byText("Se sincronizează · 1 în așteptare");
        const button = await win.byRole("button", "Deschide asistentul AI");
        const [a, b] = await win.run<DOMRect[]>(`return [arguments[0].getBoundingClientRect().toJSON(), arguments[1].getBoundingClientRect().toJSON()];`, pill, button);
        const apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        expect(apart, `pill ${JSON.stringify(a)}, button ${JSON.stringify(b)}`).toBe(true);
        mkdirSync(SHOTS, { recursive: true });
        await windowShot(win, "sync-pill");
      } finally {
        await fetch(`${standinUrl}/__outage`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ mode: null }) });
      }
    } finally {
      await win.close();
    }
  });
});

/** Runs in the page: the shipped emoji font's pieces that the page loaded, and whether one draws the mark. */
const EMOJI_SCRIPT = `
const [mark] = arguments;
const faces = Array.from(document.fonts).filter((f) => f.family.replace(/"/g, "") === "Noto Emoji");
const code = mark.codePointAt(0);
const covers = (range) => range.split(",").some((part) => {
  const [from, to] = part.trim().replace(/^U\\+/i, "").split("-").map((n) => parseInt(n, 16));
  return code >= from && code <= (to ?? from);
});
return { loaded: faces.filter((f) => f.status === "loaded" && covers(f.unicodeRange)).length, fontOfBody: getComputedStyle(document.body).fontFamily };
`;

describe.skipIf(!standinUrl || !canRunWindowTests)("the marks in the texts in the program's window", () => {
  const display = useVirtualDisplay();

  it("draws the emoji (🥇, 🛎) with the shipped emoji font, on a machine that has none", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      mkdirSync(SHOTS, { recursive: true });
      for (const { path, mark, shown } of [
        { path: "/transport/dashboard", mark: "🥇", shown: /^🥇 / },
        { path: "/produse-servicii", mark: "🛎", shown: "🛎 Serviciu" },
      ]) {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}${path}`);
        await win.byText(shown);
        const drawn = await win.waitUntil(async () => {
          const state = await win.run<{ loaded: number; fontOfBody: string }>(`await document.fonts.ready; ${EMOJI_SCRIPT}`, mark);
          return state.loaded > 0 ? state : null;
        }, `the emoji font's piece with ${mark}`);
        expect(drawn.fontOfBody).toMatch(/^"?Inter Variable"?, "?Noto Emoji"?/);
        await windowShot(win, `emoji-${path.split("/").pop()}`);
      }
    } finally {
      await win.close();
    }
  });
});

describe.skipIf(!standinUrl)("drop-down lists, date fields and letters in Chromium", () => {
  const browser = useSignedInBrowser(baseUrl, standinUrl!);

  it("draws the same lists and letters, and keeps the browser's own date picker", async () => {
    const { page } = browser;
    mkdirSync(SHOTS, { recursive: true });
    for (const form of FORMS) {
      await page.goto(`${baseUrl}${form.path}`);
      await waitForSignedInPage(page);
      if ("open" in form) await (async (button) => (await waitForHydration(button), button.click()))(page.getByRole("button", { name: form.open }));
      await page.locator(form.ready).first().waitFor();
      await page.evaluate(() => document.fonts.ready);
      expectInputLook((await page.evaluate(`(function(){${LOOK_SCRIPT}})()`)) as Look);
      await page.screenshot({ path: resolve(SHOTS, `look-chromium-${form.name}.png`) });
      if (form.name === "new-expense") {
        await page.getByLabel("Data").click();
        await expect.poll(() => page.locator('[aria-label="Calendar"]').count()).toBe(0);
        await page.keyboard.press("Escape");
      }
    }
  });

  it("draws the pressed filter chip readable, dark with white text", async () => {
    const { page } = browser;
    for (const path of CHIP_PAGES) {
      await page.goto(`${baseUrl}${path}`);
      await waitForSignedInPage(page);
      await page.locator('main [role="group"] button[aria-pressed="true"]').first().waitFor();
      expectReadableChips((await page.evaluate(`(function(){${CHIP_SCRIPT}})()`)) as Chip[], path);
    }
  });
});
