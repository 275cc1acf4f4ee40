// The application page's desktop-only cards inside the real window, driven through WebDriver.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInToWindow, useVirtualDisplay } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

describe.skipIf(!standinUrl || !canRunWindowTests)("the application page inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("backs the company up into the device store, clears it again, and checks for updates", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const win = await openDesktopWindow(display.name);
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/aplicatie`);
      await win.byRole("heading", "Aplicație & module");

      await win.click(await win.byRole("switch", "Stocare pe dispozitiv (offline)"));
      // Storing on the device puts the page under the saved query cache, which mounts it afresh;
      // open it again so the button used is the one that stays.
      await win.waitUntil(async () => (await win.run<string | null>(`return localStorage.getItem("lomerp-offline-pref");`))?.includes('"storeOnDevice":true'), "the choice to be stored");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/aplicatie`);
      await win.byRole("switch", "Stocare pe dispozitiv (offline)");
      // The web view reports itself offline without a default route (a bare private namespace);
      // offline mode then rightly refuses the backup, so say so instead of timing out.
      expect(await win.run<boolean>("return navigator.onLine;"), "the window believes it is offline: add `ip route add default dev lo` to the namespace").toBe(true);
      await win.click(await win.byRole("button", "Descarcă tot"));
      const summary = await win.byText(/^Ultima copie: .+ · \d+ fișiere · .+$/);
      expect(await summary.getText()).toMatch(/· [1-9]\d* fișiere ·/);
      await win.byText("Copie locală disponibilă offline");
      const kept = await win.run<number>(`
        const open = indexedDB.open("lomerp-offline");
        const db = await new Promise((ok, ko) => { open.onsuccess = () => ok(open.result); open.onerror = () => ko(open.error); });
        const count = db.transaction("backup-files").objectStore("backup-files").count();
        return await new Promise((ok) => { count.onsuccess = () => ok(count.result); });
      `);
      expect(kept).toBeGreaterThan(1);

      await win.click(await win.byRole("button", "Șterge tot"));
      await win.byText("Sigur ștergi toate datele offline? Datele se vor reîncărca la următoarea conectare.");
      await win.click(await win.byRole("button", "Confirmă"));
      await win.byText("Șters.");
      await win.waitUntil(async () => (await win.driver.findElements({ css: '[data-testid="backup-summary"]' })).length === 0, "the summary to be forgotten");

      await win.byText(/^Versiune instalată: \d+\.\d+\.\d+/);
      // Nothing leaves the test machine, so a manual check cannot reach the maker's host.
      await win.click(await win.byRole("button", "Verifică actualizări"));
      await win.byText("Nu am putut verifica actualizările. Verifică internetul.");
      await win.byRole("button", "Verifică actualizări");
    } finally {
      await win.close();
    }
  });
});
