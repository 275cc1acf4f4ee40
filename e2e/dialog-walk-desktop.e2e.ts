// A sample of the dialog walk in the program's own window: a dialog or panel whose read the service
// fails shows the failure with its retry, offers no send, and closes with Escape and its close button.
import { Key } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

async function answer(path: string, fail: boolean) {
  const body = fail ? { method: "GET", path, status: 500, headers: { "Content-Type": "application/json" }, body: "{}" } : { method: "GET", path, clear: true };
  const reply = await fetch(`${standinUrl}/__answer`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
  if (!reply.ok) throw new Error(`the stand-in refused the answer for ${path}: ${reply.status}`);
}

/** Runs in the page: what the last dialog (or the panel with the heading) shows. */
const LOOK = `
  const [heading, send] = arguments;
  const dialogs = document.querySelectorAll('[role="dialog"]');
  const area = heading ? [...document.querySelectorAll("main section")].find((s) => s.querySelector("h2")?.textContent.includes(heading)) : dialogs[dialogs.length - 1];
  if (!area) return null;
  const buttons = [...area.querySelectorAll("button")];
  return {
    failure: area.querySelector('[role="alert"]')?.textContent ?? null,
    retry: buttons.some((b) => b.textContent.trim() === "Încearcă din nou"),
    send: buttons.some((b) => !b.disabled && b.textContent.trim() === send),
  };
`;
const dialogCount = (win: DesktopWindow) => win.run<number>(`return document.querySelectorAll('[role="dialog"]').length;`);

const SAMPLE: { page: string; opener: string; read: string; send: string; panel?: string }[] = [
  { page: "/contracte", opener: "Încarcă contract scanat", read: "/clienti", send: "Încarcă" },
  { page: "/transport/tahograf", opener: "Încarcă DDD manual", read: "/transport/vehicule", send: "Încarcă" },
  { page: "/transport/tahograf", opener: "Config FMC650", read: "/transport/tahograf/config", send: "", panel: "Configurare dispozitiv FMC650" },
];

describe.skipIf(!canRunWindowTests || !standinUrl)("the dialog walk's sample in the program's window", () => {
  const display = useVirtualDisplay();
  let win: DesktopWindow;
  beforeAll(async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    win = await openDesktopWindow(display.name);
    await signInToWindow(win, DEMO_OWNER);
  });
  afterAll(async () => {
    await win?.close();
  });

  it.each(SAMPLE)("$page → $opener with $read failing shows the failure and its retry, sends nothing, and closes", { timeout: 120_000 }, async ({ page, opener, read, send, panel }) => {
    await answer(read, true);
    try {
      await win.driver.get(`http://localhost:${DESKTOP_PORT}${page}`);
      await win.click(await win.byRole("button", opener));
      const seen = await win.waitUntil(async () => {
        const state = await win.run<{ failure: string | null; retry: boolean; send: boolean } | null>(LOOK, panel ?? "", send);
        return state?.failure && state.retry ? state : null;
      }, `the failure of ${read} in what ${opener} opened`);
      expect(seen).toEqual({ failure: "Eroare la încărcare.", retry: true, send: false });
      if (panel) return;
      // Closes with Escape, and again with its close button.
      await win.driver.actions().sendKeys(Key.ESCAPE).perform();
      await win.waitUntil(async () => (await dialogCount(win)) === 0, "Escape to close the dialog");
      await win.click(await win.byRole("button", opener));
      const dialog = await win.byRole("dialog");
      await win.click(await win.byRole("button", "Închide", { within: dialog }));
      await win.waitUntil(async () => (await dialogCount(win)) === 0, "the close button to close the dialog");
    } finally {
      await answer(read, false);
    }
  });
});
