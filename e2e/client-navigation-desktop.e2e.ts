// Inside the real desktop window: a page opened at its address without the trailing slash
// keeps in-app navigation, so switching company and walking the menu load no document.
import { describe, expect, inject, it } from "vitest";
import {
  canRunWindowTests,
  DESKTOP_PORT,
  dismissToasts,
  openDesktopWindow,
  signInToWindow,
  useVirtualDisplay,
  type DesktopWindow,
} from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const marker = (win: DesktopWindow) => win.run<number | null>(`return window.__stayed ?? null;`);
const pathname = async (win: DesktopWindow) => new URL(await win.driver.getCurrentUrl()).pathname;

describe.skipIf(!standinUrl || !canRunWindowTests)("a page opened without its trailing slash, in the desktop window", () => {
  const display = useVirtualDisplay();

  it("switches company and walks two menu entries with no document load", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);

      // A typed or handed-over address: the page itself, without its slash.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/nir`);
      await win.byRole("heading", "NIR — Note Intrare Recepție");
      expect(await pathname(win)).toBe("/nir");
      await win.run(`window.__stayed = 1;`);

      await dismissToasts(win);
      await win.click(await win.byRole("button", "Meniul utilizatorului"));
      const menu = await win.byRole("menu");
      await win.click(await win.byRole("menuitem", "Agro Demo SRL", { within: menu }));
      await win.byText("Firmă selectată.");
      expect(await marker(win)).toBe(1);

      const nav = await win.byRole("navigation", "Meniu principal");
      for (const [label, path] of [
        ["Furnizori", "/furnizori/"],
        ["Cheltuieli", "/cheltuieli/"],
      ] as const) {
        await dismissToasts(win);
        await win.click(await win.byRole("link", label, { within: nav }));
        await win.byRole("heading", label);
        await win.waitUntil(async () => (await pathname(win)) === path, `the address ${path}`);
      }
      expect(await marker(win)).toBe(1);
      await win.byText("Agro Demo SRL");
    } finally {
      await win.close();
    }
  });
});
