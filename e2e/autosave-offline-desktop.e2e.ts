// Inside the real window, with "Stocare pe dispozitiv" off: text typed into the contract editor
// while the service is down is kept as unsent, every way out of the page asks first, and the text
// reaches the service by itself, in one write, within the next autosave tick after it is back.
import type { WebElement } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const TYPED = " Clauza scrisa fara serviciu.";
const UNSAVED = "Modificări nesalvate";
const AUTOSAVE_TICK_MS = 30_000;

async function standin(path: string, body?: unknown): Promise<Response> {
  return fetch(`${standinUrl}${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

/** The saves of contract 101 the service took. */
async function contractSaves(): Promise<number> {
  const { items } = (await (await standin("/__requests")).json()) as { items: Array<{ method: string; path: string; status: number }> };
  return items.filter((r) => r.method === "PATCH" && r.path === "/contracte/101" && r.status === 200).length;
}

/** The contract's text as the service holds it, read as the demo owner. */
async function storedContractText(): Promise<string> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  const contract = await fetch(`${standinUrl}/contracte/101`, { headers: { Authorization: `Bearer ${token}` } });
  return JSON.stringify(((await contract.json()) as { content: unknown }).content);
}

/** Puts the caret at the end of the editor's paragraph holding `text` and types there, as the keyboard would. */
async function typeInEditor(win: DesktopWindow, text: string, typed: string): Promise<void> {
  // The editor's own paragraphs are no React elements: found in the page, not by `byText`.
  const paragraph = await win.waitUntil(
    () => win.run<WebElement | null>(`return Array.from(document.querySelectorAll('[aria-label="Conținut contract"][contenteditable="true"] p')).find((p) => p.innerText.includes(arguments[0])) ?? null;`, text),
    `the editor's paragraph ${text}`,
  );
  await win.click(paragraph);
  await win.run(
    `const p = arguments[0];
     const range = document.createRange();
     range.selectNodeContents(p);
     range.collapse(false);
     const selection = window.getSelection();
     selection.removeAllRanges();
     selection.addRange(range);`,
    paragraph,
  );
  await win.driver.actions().sendKeys(typed).perform();
}

/** A link of the side menu that leads away from the editor. */
async function menuLink(win: DesktopWindow) {
  return win.byRole("link", "Facturi", { within: await win.byRole("navigation", "Meniu principal") });
}

/** The way out asks first, and staying keeps the page and what was typed. */
async function askedAndStayed(win: DesktopWindow, what: string): Promise<void> {
  const dialog = await win.byRole("dialog", UNSAVED);
  await win.click(await win.byRole("button", "Rămâi", { within: dialog }));
  await win.waitUntil(async () => !(await win.run<boolean>(`return document.body.innerText.includes("Sigur vrei să părăsești pagina");`)), `the question after ${what} to close`);
  expect(await win.run<string>("return location.pathname;"), what).toBe("/contracte/101/edit");
  expect(await win.run<boolean>(`return document.querySelector('[aria-label="Conținut contract"]').innerText.includes(arguments[0]);`, TYPED.trim()), what).toBe(true);
}

/**
 * Whether the page holds its unload back, which is what makes the window's close button ask: the
 * program's own side of that question (the close request, the native dialog) has tests of its own.
 */
async function closeWouldAsk(win: DesktopWindow): Promise<boolean> {
  return win.run<boolean>(`const e = new Event("beforeunload", { cancelable: true }); window.dispatchEvent(e); return e.defaultPrevented;`);
}

describe.skipIf(!standinUrl || !canRunWindowTests)("the contract editor without device storage, while the service is down", () => {
  const display = useVirtualDisplay();

  it("keeps typed text as unsent, asks before a menu click or back leaves it, and saves it once within the next autosave tick after the service is back", { timeout: 180_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101/edit`);
      await win.byRole("button", "Salvează versiune");
      await standin("/__outage", { mode: "down" });
      try {
        await typeInEditor(win, "Plata se face lunar, în 15 zile de la emiterea facturii.", TYPED);
        await win.byText("Modificat (autosave în max 30s)");
        await win.click(await win.byRole("button", "Salvează"));
        await win.byText("Eroare la salvare");

        // A menu click and "back" both ask while the text is unsent.
        await dismissToasts(win);
        await win.click(await menuLink(win));
        await askedAndStayed(win, "a menu click");
        await win.driver.navigate().back();
        await askedAndStayed(win, "back");
        expect(await closeWouldAsk(win), "closing the window while the text is unsent").toBe(true);
        expect(await contractSaves()).toBe(0);
      } finally {
        await standin("/__outage", { mode: null });
      }
      const back = Date.now();

      // Nothing is pressed: the editor sends the text by itself.
      await win.waitUntil(async () => (await contractSaves()) > 0, "the editor to send the unsent text", AUTOSAVE_TICK_MS + 5_000);
      expect(Date.now() - back).toBeLessThanOrEqual(AUTOSAVE_TICK_MS + 5_000);
      await win.byText(/^Salvat la \d\d:\d\d$/);
      expect(await storedContractText()).toContain(TYPED.trim());
      // One write, and none after it: the page is clean and leaves without a question.
      expect(await closeWouldAsk(win), "closing the window once the text is saved").toBe(false);
      await dismissToasts(win);
      await win.click(await menuLink(win));
      await win.waitUntil(async () => (await win.run<string>("return location.pathname;")) === "/facturi/", "the menu click to leave the saved page");
      expect(await contractSaves()).toBe(1);
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});
