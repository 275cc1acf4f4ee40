// Inside the real window: a contract's PDF reaches the user (saved among the downloads and
// handed to the system's viewer), no inspector listens, and a customer saved while the
// service is out says it is queued and reaches the service once.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, freePort, openDesktopWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { isPortOpen } from "./support/processes";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const homes: string[] = [];
afterAll(() => {
  for (const home of homes.splice(0)) rmSync(home, { recursive: true, force: true });
});

/**
 * A data folder whose downloads folder is named in the user's folders, and whose system viewer of
 * PDFs and images is a program that writes down what it is given.
 */
function homeWithRecordingViewer(): { home: string; downloads: string; opened: () => string[] } {
  const home = mkdtempSync(join(tmpdir(), "lom-window-"));
  homes.push(home);
  const downloads = join(home, "home", "Descarcari");
  for (const dir of ["home", "data/applications", "config"]) mkdirSync(join(home, dir), { recursive: true, mode: 0o700 });
  const log = join(home, "opened.txt");
  const recorder = join(home, "record-open.sh");
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$@" >> '${log}'\n`);
  chmodSync(recorder, 0o755);
  writeFileSync(
    join(home, "data/applications/lom-recording-viewer.desktop"),
    `[Desktop Entry]\nType=Application\nName=Recording viewer\nExec=${recorder} %u\nMimeType=application/pdf;image/png;image/jpeg;\nNoDisplay=true\n`,
  );
  writeFileSync(join(home, "config/mimeapps.list"), "[Default Applications]\napplication/pdf=lom-recording-viewer.desktop\n");
  writeFileSync(join(home, "config/user-dirs.dirs"), `XDG_DOWNLOAD_DIR="$HOME/Descarcari"\n`);
  return {
    home,
    downloads,
    opened: () => (existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean) : []),
  };
}

async function signIn(win: DesktopWindow): Promise<void> {
  await (await win.byLabel("Email sau telefon")).sendKeys(DEMO_OWNER.email);
  await (await win.byLabel("Parolă")).sendKeys(DEMO_OWNER.password);
  await win.click(await win.byRole("button", "Autentificare"));
  await win.byRole("heading", "Astăzi");
}

async function standin(path: string, body?: unknown): Promise<Response> {
  return fetch(`${standinUrl}${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

/** How many customers of this name the service holds, as the demo owner sees them. */
async function customersNamed(name: string): Promise<number> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  const list = await fetch(`${standinUrl}/clienti?q=${encodeURIComponent(name)}&limit=500`, { headers: { Authorization: `Bearer ${token}` } });
  const { items } = (await list.json()) as { items: Array<{ name: string }> };
  return items.filter((c) => c.name === name).length;
}

describe.skipIf(!standinUrl || !canRunWindowTests)("documents and held writes inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("saves a contract's PDF among the downloads and hands it to the system's viewer, with no inspector listening", async () => {
    await standin("/__reset", {});
    const folder = homeWithRecordingViewer();
    const inspector = await freePort();
    const win = await openDesktopWindow(display.name, { home: folder.home, env: { WEBKIT_INSPECTOR_HTTP_SERVER: `127.0.0.1:${inspector}` } });
    try {
      await signIn(win);
      // The driver's own inspector serves the session; the one the variable names never opened.
      expect(await isPortOpen(inspector)).toBe(false);

      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101`);
      await win.click(await win.byRole("button", "Descarcă PDF"));
      const saved = join(folder.downloads, "contract-101.pdf");
      const opened = await win.waitUntil(async () => (folder.opened().length > 0 ? folder.opened() : null), "the system's viewer to be called").catch(async (e) => {
        console.log("DEBUG1", await win.run<string>("return location.href + ' ' + document.body.innerText.slice(0, 3000);").catch(() => "?"), JSON.stringify(((await (await standin("/__requests")).json()) as { items: Array<{ path: string; method: string; status: number }> }).items.slice(-12).map((r) => `${r.method} ${r.path} ${r.status}`)), existsSync(folder.downloads) ? readdirSync(folder.downloads) : "no folder");
        throw e;
      });
      expect(readFileSync(saved, "latin1").startsWith("%PDF-")).toBe(true);
      // The viewer gets the saved file (as a path or as its file URL).
      expect(opened.map((given) => given.replace(/^file:\/\//, ""))).toEqual([saved]);

      // A second copy keeps the first.
      await win.click(await win.byRole("button", "Descarcă PDF"));
      await win.waitUntil(async () => folder.opened().length === 2, "the second copy to be opened");
      expect(readdirSync(folder.downloads).sort()).toEqual(["contract-101 (2).pdf", "contract-101.pdf"]);
    } finally {
      await win.close();
    }
  });

  it("says a customer saved while the service is out is queued, and sends it once when the service is back", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    try {
      await signIn(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/aplicatie`);
      await win.click(await win.byRole("switch", "Stocare pe dispozitiv (offline)"));
      await win.waitUntil(async () => (await win.run<string | null>(`return localStorage.getItem("lomerp-offline-pref");`))?.includes('"storeOnDevice":true'), "the choice to be stored");
      expect(await win.run<boolean>("return navigator.onLine;"), "the window believes it is offline: add `ip route add default dev lo` to the namespace").toBe(true);

      // The service carries the first write out, but its answer is lost; then it is down altogether.
      for (const [mode, name] of [
        ["answer-lost", "Beta Pierdut SRL"],
        ["down", "Gama Oprit SRL"],
      ] as const) {
       try {
        await win.driver.get(`http://localhost:${DESKTOP_PORT}/clienti`);
        // The list has come from the company's saved cache or the service: the page no longer mounts afresh.
        await win.byText(/Alfa Distribution SRL/);
        await win.click(await win.byRole("button", "Adaugă client"));
        const dialog = await win.byRole("dialog", "Adaugă client nou");
        await (await win.byLabel("Denumire *", { within: dialog })).sendKeys(name);
        await standin("/__outage", { mode });
        try {
          await win.click(await win.byRole("button", "Adaugă client", { within: dialog }));
          await win.byText("Fără conexiune: clientul se trimite când revine rețeaua.");
          expect(await win.run<boolean>(`return document.body.innerText.includes("Client adăugat.");`)).toBe(false);
        } finally {
          await standin("/__outage", { mode: null });
        }
        // No reload, no network change: the outbox tries again by itself.
        await win.waitUntil(async () => (await customersNamed(name)) === 1, `${name} to reach the service`);
        await win.waitUntil(
          () =>
            win.run<boolean>(`
              const open = indexedDB.open("lomerp-offline");
              const db = await new Promise((ok, ko) => { open.onsuccess = () => ok(open.result); open.onerror = () => ko(open.error); });
              const count = db.transaction("outbox").objectStore("outbox").count();
              return await new Promise((ok) => { count.onsuccess = () => ok(count.result === 0); });
            `),
          "the outbox to be empty",
        );
        expect(await customersNamed(name)).toBe(1);
       } catch (e) {
          const outbox = await win.run<number>(`
              const open = indexedDB.open("lomerp-offline");
              const db = await new Promise((ok, ko) => { open.onsuccess = () => ok(open.result); open.onerror = () => ko(open.error); });
              const count = db.transaction("outbox").objectStore("outbox").count();
              return await new Promise((ok) => { count.onsuccess = () => ok(count.result); });
            `).catch(() => -1);
          console.log("DEBUG", mode, "outbox", outbox, await win.run<string>("return location.href + ' ' + document.body.innerText.slice(0, 4000);").catch(() => "?"), JSON.stringify(((await (await standin("/__requests")).json()) as { items: Array<{ path: string; method: string; status: number }> }).items.slice(-25).map((r) => `${r.method} ${r.path} ${r.status}`)));
          throw e;
       }
      }
    } finally {
      await standin("/__outage", { mode: null });
      await win.close();
    }
  });
});
