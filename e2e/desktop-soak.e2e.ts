// A working session inside the real desktop window, then idling on the dashboard: the
// program must outlive the web view's own clean-up of the script values it handed over.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, isRunning, openDesktopWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { REPO_ROOT } from "./support/servers";

const standinUrl = inject("standinUrl");
const version = (JSON.parse(readFileSync(join(REPO_ROOT, "package.json"), "utf8")) as { version: string }).version;

// WebKit lets go of the script contexts it hands values over in on timers of its own
// (10 s idle at the most, checked again as long later); each idle phase outlasts them.
const IDLE_MS = 30_000;
const MAX_PAGES = 12;

/** A round of bridge calls, as pages make them: answers, a refusal and an event listener. */
async function bridgeCalls(win: DesktopWindow): Promise<void> {
  const answers = await win.run<{ version: string; unknown: string; listened: boolean }>(`
    const shell = window.__LOM_SHELL__;
    const internals = window.__LOM_SHELL_INTERNALS__;
    const got = await shell.app.getVersion();
    const unknown = await internals.invoke("no_such_command", {}).then(() => "answered", (e) => String(e));
    const id = internals.transformCallback(() => undefined);
    const eventId = await internals.invoke("plugin:event|listen", { event: "lom://soak", handler: id });
    await internals.invoke("plugin:event|unlisten", { event: "lom://soak", eventId });
    return { version: got, unknown, listened: typeof eventId === "number" };
  `);
  expect(answers).toEqual({ version, unknown: "Command no_such_command not allowed by ACL", listened: true });
}

async function pathname(win: DesktopWindow): Promise<string> {
  return win.run<string>(`return window.location.pathname.replace(/\\/$/, "") || "/";`);
}

async function openMenuSections(win: DesktopWindow): Promise<void> {
  const menu = await win.byRole("navigation", "Meniu principal");
  for (const toggle of await menu.findElements({ css: "button[aria-expanded='false']" })) await win.click(toggle);
}

/** Opens a page from the main menu as a user would, and waits until it shows. */
async function openFromMenu(win: DesktopWindow, href: string): Promise<void> {
  const menu = await win.byRole("navigation", "Meniu principal");
  const link = await win.waitUntil(async () => {
    const found = (await menu.findElements({ css: `a[href="${href}"]` }))[0];
    // The menu keeps one section open: open the others to reach the link.
    if (!found) await openMenuSections(win);
    return found;
  }, `the menu's link to ${href}`);
  await win.click(link);
  await win.waitUntil(async () => (await pathname(win)) === href.replace(/\/$/, ""), `the page ${href}`);
  await win.byRole("main");
}

/**
 * Idles on the dashboard, long enough for WebKit to drop its script contexts, while the
 * test keeps reading the page (each read is a script value in the program too).
 */
async function idleOnDashboard(win: DesktopWindow, dashboardHref: string): Promise<void> {
  const idleUntil = Date.now() + IDLE_MS;
  await win.waitUntil(
    async () => {
      if (!isRunning(win.pid)) throw new Error(`the program ended while idle:\n${win.output()}`);
      expect(await pathname(win)).toBe(dashboardHref.replace(/\/$/, ""));
      return Date.now() >= idleUntil;
    },
    "the idle phase to pass",
    IDLE_MS + 10_000,
  );
}

describe.skipIf(!standinUrl || !canRunWindowTests)("a long session inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("walks the menu's pages, leaves the contract editor, idles on the dashboard and stays up", { timeout: 300_000 }, async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await (await win.byLabel("Email sau telefon")).sendKeys("ana.popescu@demo.lom.ro");
      await (await win.byLabel("Parolă")).sendKeys("DemoLom-2026!");
      await win.click(await win.byRole("button", "Autentificare"));
      await win.byRole("heading", "Astăzi");
      await bridgeCalls(win);
      const dashboardHref = await win.run<string>(
        `return document.querySelector('nav[aria-label="Meniu principal"] a[href="/dashboard"], nav[aria-label="Meniu principal"] a[href="/dashboard/"]').getAttribute("href");`,
      );
      await idleOnDashboard(win, dashboardHref);

      // Every section of the menu open, then a walk over its pages.
      await openMenuSections(win);
      const hrefs = await win.run<string[]>(`
        const links = [...document.querySelectorAll('nav[aria-label="Meniu principal"] a[href^="/"]')];
        return [...new Set(links.map((a) => a.getAttribute("href")))].filter((h) => h !== "/dashboard" && h !== "/dashboard/");
      `);
      const walk = hrefs.slice(0, MAX_PAGES);
      expect(walk.length).toBeGreaterThanOrEqual(8);
      for (const href of walk) {
        await openFromMenu(win, href);
        await bridgeCalls(win);
      }

      // The contract editor, with an edit, left through the menu.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101/edit`);
      await win.byRole("button", "Salvează versiune");
      const editor = await win.waitUntil(
        async () => (await win.driver.findElements({ css: '[aria-label="Conținut contract"][contenteditable="true"]' }))[0],
        "the contract's text to be editable",
      );
      await bridgeCalls(win);
      await win.click(editor);
      await editor.sendKeys(Key.END, " Clauză de probă.");
      await win.byText("Modificat (autosave în max 30s)");
      const menuNav = await win.byRole("navigation", "Meniu principal");
      await win.click(await menuNav.findElement({ css: `a[href="${dashboardHref}"]` }));
      const prompt = await win.byRole("dialog", "Modificări nesalvate");
      await win.click(await win.byRole("button", "Renunță la modificări", { within: prompt }));
      await win.byRole("heading", "Astăzi");

      // Idle on the dashboard again, after all that.
      await idleOnDashboard(win, dashboardHref);

      // Back to work: the bridge answers in a fresh context and the program is still there.
      await bridgeCalls(win);
      await openFromMenu(win, walk[0]);
      await bridgeCalls(win);
      expect(isRunning(win.pid)).toBe(true);
    } catch (error) {
      if (!isRunning(win.pid)) throw new Error(`the program ended during the session, at: ${String(error)}\n${win.output()}`);
      throw error;
    } finally {
      await win.close();
    }
  });
});
