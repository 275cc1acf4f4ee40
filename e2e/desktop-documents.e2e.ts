// Inside the real window: a contract's PDF reaches the user (saved among the downloads and
// handed to the system's viewer), and no inspector listens.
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

describe.skipIf(!standinUrl || !canRunWindowTests)("documents inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("saves a contract's PDF among the downloads and hands it to the system's viewer, with no inspector listening", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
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
      const opened = await win.waitUntil(async () => (folder.opened().length > 0 ? folder.opened() : null), "the system's viewer to be called");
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
});
