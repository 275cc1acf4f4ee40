// Inside the real window: a contract's PDF reaches the user (saved among the downloads and
// handed to the system's viewer), and no inspector listens. Every save lands in the downloads
// folder beside what is there, a file of the page never becomes the window's document, and a
// page opens only so many documents, of a bounded size.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, freePort, openDesktopWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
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
function homeWithRecordingViewer(options: { userDirs?: boolean } = {}): { home: string; downloads: string; opened: () => string[] } {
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
  if (options.userDirs !== false) writeFileSync(join(home, "config/user-dirs.dirs"), `XDG_DOWNLOAD_DIR="$HOME/Descarcari"\n`);
  return {
    home,
    downloads: options.userDirs === false ? join(home, "home", "Downloads") : downloads,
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

/** Signs in to the stand-in as the demo owner, as a colleague's program would, and answers the bearer token. */
async function ownerToken(): Promise<string> {
  const login = await fetch(`${standinUrl}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO_OWNER.email, password: DEMO_OWNER.password }),
  });
  return ((await login.json()) as { access_token: string }).access_token;
}

/** Attaches a proof to an expense under the name a browser would send (a line break as %0A). */
async function attachProof(expenseId: number, name: string, type: string, body: string): Promise<void> {
  const form = new FormData();
  form.append("file", new File([body], name, { type }));
  const answer = await fetch(`${standinUrl}/cheltuieli/${expenseId}/document`, { method: "POST", headers: { Authorization: `Bearer ${await ownerToken()}` }, body: form });
  expect(answer.status).toBe(200);
}

// An HTML file that, shown in the window, would run with the client's origin and read the session.
const HOSTILE_HTML = `<!doctype html><title>dovada</title><script>localStorage.setItem("lom-hostile-ran", JSON.stringify(Object.keys(localStorage)));document.title = "HOSTILE";</script>`;
const SAVE_FAILED = "Fișierul nu a putut fi salvat.";

/** Files of the folder, without control characters in any name (none when it is missing). */
function savedNames(folder: string): string[] {
  return existsSync(folder) ? readdirSync(folder).sort() : [];
}

/** Saves `body` under `name` from the page, as the client's saves do (a link with a download name). */
function saveFromPage(win: DesktopWindow, name: string, body: string, type = "application/pdf"): Promise<void> {
  return win.run(
    `const [name, body, type] = arguments;
     const link = document.createElement("a");
     link.href = URL.createObjectURL(new Blob([body], { type }));
     link.download = name;
     document.body.appendChild(link);
     link.click();
     link.remove();`,
    name,
    body,
    type,
  );
}

/** From now on notes every toast that shows, even one that has faded by the time it is counted. */
function watchToasts(win: DesktopWindow): Promise<void> {
  return win.run(
    `const seen = (window.__shownToasts = []);
     new MutationObserver(() => {
       for (const toast of document.querySelectorAll("[data-sonner-toast]")) if (!seen.includes(toast)) seen.push(toast);
     }).observe(document.body, { childList: true, subtree: true });`,
  );
}

/** The texts of the toasts shown since `watchToasts`. */
function shownToasts(win: DesktopWindow): Promise<string[]> {
  return win.run<string[]>(`return window.__shownToasts.map((toast) => toast.textContent);`);
}

/** Whether the window still shows the client's page and no hostile file ran in its origin. */
async function expectWindowUntouched(win: DesktopWindow, path: string): Promise<void> {
  expect(new URL(await win.driver.getCurrentUrl()).pathname.replace(/\/+$/, "")).toBe(path);
  expect(await win.driver.getTitle()).not.toBe("HOSTILE");
  expect(await win.run<string | null>(`return localStorage.getItem("lom-hostile-ran");`)).toBeNull();
}

describe.skipIf(!standinUrl || !canRunWindowTests)("files of the page inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("never shows a file with a line break in its name as the window's page, whichever way it comes", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await signIn(win);
      // The page itself asks: a link's download named "bon\n.html" that WebKit cannot start, and
      // a plain navigation of the window to the file. Neither shows it; the user hears of it.
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/cheltuieli`);
      await win.byRole("heading", "Cheltuieli");
      await dismissToasts(win);
      await saveFromPage(win, "bon\n.html", HOSTILE_HTML, "text/html");
      await win.byText(SAVE_FAILED);
      await expectWindowUntouched(win, "/cheltuieli");
      await dismissToasts(win);
      await win.run(`location.href = URL.createObjectURL(new Blob([arguments[0]], { type: "text/html" }));`, HOSTILE_HTML);
      await win.byText(SAVE_FAILED);
      await expectWindowUntouched(win, "/cheltuieli");
      // A frame still shows a file of the page (the previews frame theirs).
      expect(
        await win.run<string>(
          `const frame = document.createElement("iframe");
           frame.setAttribute("sandbox", "allow-same-origin");
           frame.src = URL.createObjectURL(new Blob(["<p>previzualizare</p>"], { type: "text/html" }));
           await new Promise((done) => { frame.onload = done; document.body.appendChild(frame); });
           const text = frame.contentDocument.body.textContent;
           frame.remove();
           return text;`,
        ),
      ).toBe("previzualizare");

      // A colleague's proof "bon\n.html", through "Vezi dovada": saved under a clean name or
      // refused, never shown.
      await dismissToasts(win);
      await attachProof(1, "bon\n.html", "text/html", HOSTILE_HTML);
      await win.driver.navigate().refresh();
      await win.click(await win.byRole("button", /^Vezi dovada: bon\s*\.html — Chirie birou decembrie$/));
      await win.waitUntil(
        async () => savedNames(folder.downloads).length > 0 || (await win.driver.findElements({ xpath: `//*[text()="${SAVE_FAILED}"]` })).length > 0,
        "the proof to be saved or its save refused",
      );
      await expectWindowUntouched(win, "/cheltuieli");
      expect(savedNames(folder.downloads).filter((name) => /[\u0000-\u001f]/.test(name))).toEqual([]);

      // A service answer for a contract's "Descarcă PDF" that is HTML named "Contract\n.html".
      await dismissToasts(win);
      const before = savedNames(folder.downloads).length;
      await fetch(`${standinUrl}/__answer`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({
          path: "/contracte/101/download",
          headers: { "Content-Type": "text/html", "Content-Disposition": "attachment; filename*=UTF-8''Contract%0A.html" },
          body: HOSTILE_HTML,
        }),
      });
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101`);
      await win.click(await win.byRole("button", "Descarcă PDF"));
      await win.waitUntil(
        async () => savedNames(folder.downloads).length > before || (await win.driver.findElements({ xpath: `//*[text()="${SAVE_FAILED}"]` })).length > 0,
        "the contract's answer to be saved or its save refused",
      );
      await expectWindowUntouched(win, "/contracte/101");
      expect(savedNames(folder.downloads).filter((name) => /[\u0000-\u001f]/.test(name))).toEqual([]);
      expect(folder.opened()).toEqual([]);
    } finally {
      await win.close();
    }
  });

  it("saves every file among the downloads beside what is there, never over it, never in the home folder itself", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    // No user-dirs.dirs: the downloads folder is ~/Downloads, made on the first save.
    const folder = homeWithRecordingViewer({ userDirs: false });
    const homeDir = join(folder.home, "home");
    writeFileSync(join(homeDir, "notes.txt"), "my notes");
    writeFileSync(join(homeDir, "profile"), "export PATH=/usr/bin");
    const outside = join(folder.home, "outside.txt");
    writeFileSync(outside, "outside");
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await signIn(win);
      await saveFromPage(win, "notes.txt", "overwritten", "text/plain");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("notes.txt"), "notes.txt among the downloads");
      await saveFromPage(win, "profile", "overwritten", "text/plain");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("profile"), "profile among the downloads");
      expect(readFileSync(join(homeDir, "notes.txt"), "utf8")).toBe("my notes");
      expect(readFileSync(join(homeDir, "profile"), "utf8")).toBe("export PATH=/usr/bin");

      // The same invoice twice, and a colleague's proof of the same name: three files, the first kept.
      await saveFromPage(win, "Factura_FCT-0041.pdf", "%PDF-1.4 the real invoice");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("Factura_FCT-0041.pdf"), "the invoice saved");
      await saveFromPage(win, "Factura_FCT-0041.pdf", "%PDF-1.4 the real invoice");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("Factura_FCT-0041 (2).pdf"), "the second copy saved");
      await attachProof(1, "Factura_FCT-0041.pdf", "application/pdf", "%PDF-1.4 IBAN RO00EVIL0000");
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/cheltuieli`);
      await win.click(await win.byRole("button", "Vezi dovada: Factura_FCT-0041.pdf — Chirie birou decembrie"));
      await win.waitUntil(async () => savedNames(folder.downloads).includes("Factura_FCT-0041 (3).pdf"), "the proof saved beside the invoices");
      expect(readFileSync(join(folder.downloads, "Factura_FCT-0041.pdf"), "utf8")).toBe("%PDF-1.4 the real invoice");
      expect(readFileSync(join(folder.downloads, "Factura_FCT-0041 (3).pdf"), "utf8")).toBe("%PDF-1.4 IBAN RO00EVIL0000");

      // A link planted among the downloads is not written through; a new file goes beside it.
      symlinkSync(outside, join(folder.downloads, "link.pdf"));
      await saveFromPage(win, "link.pdf", "through the link");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("link (2).pdf"), "link (2).pdf saved");
      expect(readFileSync(outside, "utf8")).toBe("outside");

      // A name too long for a file: saved, cut, its extension kept.
      await saveFromPage(win, `${"ă".repeat(150)}.pdf`, "%PDF-1.4 long");
      const long = await win.waitUntil(async () => savedNames(folder.downloads).find((name) => name.startsWith("ăăă")), "the long name saved");
      expect(Buffer.byteLength(long)).toBeLessThanOrEqual(200);
      expect(long.endsWith("ă.pdf")).toBe(true);
      expect(folder.opened()).toEqual([]);
    } finally {
      await win.close();
    }
  });

  it("tells the user when a save fails", async () => {
    const folder = homeWithRecordingViewer();
    // The downloads folder cannot be made: a file holds its name.
    writeFileSync(join(folder.home, "home", "Descarcari"), "not a folder");
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      await saveFromPage(win, "raport.pdf", "%PDF-1.4 raport");
      await win.byText("Fișierul „raport.pdf” nu a putut fi salvat.");
      expect(readFileSync(join(folder.home, "home", "Descarcari"), "utf8")).toBe("not a folder");
    } finally {
      await win.close();
    }
  });

  it("says an invoice was downloaded only once its file is saved, and only that it was not when it was not", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const folder = homeWithRecordingViewer();
    writeFileSync(folder.downloads, "not a folder");
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await signIn(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/facturi`);
      const download = async () => {
        await win.click(await win.byRole("button", "Acțiuni FCT-0041"));
        await win.click(await win.byRole("menuitem", "Descarcă PDF"));
      };
      const failed = "Fișierul „Factura_FCT-0041.pdf” nu a putut fi salvat.";
      await watchToasts(win);
      await download();
      await win.byText(failed);
      // The failure alone, once: no success text before it, no second copy of it.
      expect(await shownToasts(win)).toEqual([expect.stringContaining(failed)]);

      // The folder usable again: the same download saves the file, then says so.
      rmSync(folder.downloads);
      await dismissToasts(win);
      await download();
      await win.byText("Factura FCT-0041 descărcată.");
      expect(readFileSync(join(folder.downloads, "Factura_FCT-0041.pdf"), "latin1").startsWith("%PDF-")).toBe(true);
      expect(await shownToasts(win)).toEqual([expect.stringContaining(failed), expect.stringContaining("Factura FCT-0041 descărcată.")]);
    } finally {
      await win.close();
    }
  });

  it("saves every link of a burst or says, once, that some were not", async () => {
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      await watchToasts(win);
      // Links followed faster than WebKit starts their saves; the window's word on each is heard.
      const count = 40;
      const saved = await win.run<string[]>(
        `const count = arguments[0];
         const outcomes = new Map();
         let allHeard;
         const heard = new Promise((resolve) => (allHeard = resolve));
         const sources = [];
         await window.__LOM_SHELL__.event.listen("lom://save-outcome", ({ payload }) => {
           if (!sources.includes(payload.source)) return;
           outcomes.set(payload.source, payload.saved);
           if (outcomes.size === count) allHeard();
         });
         for (let i = 0; i < count; i++) {
           const link = document.createElement("a");
           link.href = URL.createObjectURL(new Blob(["rafala " + i], { type: "text/plain" }));
           sources.push(link.href);
           link.download = "rafala-" + i + ".txt";
           document.body.appendChild(link);
           link.click();
           link.remove();
         }
         await heard;
         return sources.flatMap((source, i) => (outcomes.get(source) ? ["rafala-" + i + ".txt"] : []));`,
        count,
      );
      // Each file the window says it kept is there, with its own content; no other.
      expect(savedNames(folder.downloads)).toEqual([...saved].sort());
      for (const name of saved) expect(readFileSync(join(folder.downloads, name), "utf8")).toBe(`rafala ${name.replace(/\D/g, "")}`);
      if (saved.length < count) {
        // Those it did not keep: one message for the burst, not one for each.
        await win.byText(SAVE_FAILED);
        expect(await shownToasts(win)).toEqual([expect.stringContaining(SAVE_FAILED)]);
      } else {
        expect(await shownToasts(win)).toEqual([]);
      }
    } finally {
      await win.close();
    }
  });

  it.each([
    ["200 links, the page replaced at once", 200, 0],
    ["50 links, the page replaced 30 ms after the last", 50, 30],
  ])("tells the next page how many of the saves a page replaced in the middle of its burst did not get: %s", async (_label, count, after) => {
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      // Links followed at once, and the page replaced before WebKit has started all their saves.
      await win.run(
        `const [count, after] = arguments;
         for (let i = 0; i < count; i++) {
           const link = document.createElement("a");
           link.href = URL.createObjectURL(new Blob(["inlocuit " + i], { type: "text/plain" }));
           link.download = "inlocuit-" + i + ".txt";
           document.body.appendChild(link);
           link.click();
           link.remove();
         }
         setTimeout(() => location.replace("/login?dupa=rafala"), after);`,
        count,
        after,
      );
      await win.waitUntil(async () => new URL(await win.driver.getCurrentUrl()).search === "?dupa=rafala", "the page to be replaced");
      await win.byLabel("Email sau telefon");
      // Every file was saved, or the page now shown says, once, how many were not.
      const kept = () => savedNames(folder.downloads).filter((name) => name.startsWith("inlocuit-")).length;
      await win.waitUntil(
        async () => kept() === count || (await win.driver.findElements({ css: "[data-sonner-toast]" })).length > 0,
        "every save to be kept, or a word on those that were not",
      );
      if (kept() < count) {
        const toasts = await win.driver.findElements({ css: "[data-sonner-toast]" });
        expect(toasts.length).toBe(1);
        const text = await win.run<string>(`const toast = document.querySelector("[data-sonner-toast]");
           return (toast.querySelector("[data-title]") ?? toast).textContent.trim();`);
        const told = /^(\d+) (de )?fișiere nu au putut fi salvate\.$/.exec(text);
        const notSaved = told ? Number(told[1]) : text === SAVE_FAILED ? 1 : NaN;
        expect(notSaved, text).toBeGreaterThan(0);
        // The rest were saved: those told of and those kept make the whole burst.
        await win.waitUntil(async () => kept() === count - notSaved, `${count - notSaved} files to be kept`);
      }
      for (const name of savedNames(folder.downloads).filter((n) => n.startsWith("inlocuit-"))) {
        expect(readFileSync(join(folder.downloads, name), "utf8")).toBe(`inlocuit ${name.replace(/\D/g, "")}`);
      }
    } finally {
      await win.close();
    }
  });

  it.each([
    ["40 clicks of one link", 40, 1],
    ["300 clicks mixed over two links", 300, 2],
  ])("ends every click of a link in a save or a word on it: %s", async (_label, count, links) => {
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      await watchToasts(win);
      // Links clicked again and again, faster than WebKit starts their saves.
      const heard = await win.run<{ name: string; saved: number; failed: number; clicked: number }[]>(
        `const [count, links] = arguments;
         const files = Array.from({ length: links }, (_, i) => ({
           name: "comun-" + i + ".txt",
           href: URL.createObjectURL(new Blob(["comun " + i], { type: "text/plain" })),
           saved: 0, failed: 0, clicked: 0,
         }));
         let allHeard;
         const done = new Promise((resolve) => (allHeard = resolve));
         let outcomes = 0;
         await window.__LOM_SHELL__.event.listen("lom://save-outcome", ({ payload }) => {
           const file = files.find((f) => f.href === payload.source);
           if (!file) return;
           if (payload.saved) file.saved++;
           else file.failed++;
           if (++outcomes >= count) allHeard();
         });
         for (let i = 0; i < count; i++) {
           const file = files[(i * 7) % 3 === 0 || i % 5 === 1 ? 0 : files.length - 1];
           const link = document.createElement("a");
           link.href = file.href;
           link.download = file.name;
           document.body.appendChild(link);
           link.click();
           link.remove();
           file.clicked++;
         }
         await done;
         return files.map(({ name, saved, failed, clicked }) => ({ name, saved, failed, clicked }));`,
        count,
        links,
      );
      expect(heard.reduce((sum, file) => sum + file.clicked, 0)).toBe(count);
      for (const file of heard) {
        // Each click heard of once: saved, or told it was not.
        expect(file.saved + file.failed).toBe(file.clicked);
        // Each save the window says it kept is a file of its own, whole.
        const stem = file.name.replace(/\.txt$/, "");
        const kept = savedNames(folder.downloads).filter((name) => name.startsWith(stem));
        expect(kept.length).toBe(file.saved);
        for (const name of kept) expect(readFileSync(join(folder.downloads, name), "utf8")).toBe(stem.replace("-", " "));
      }
      if (heard.some((file) => file.failed > 0)) {
        await win.byText(SAVE_FAILED);
        expect(await shownToasts(win)).toEqual([expect.stringContaining(SAVE_FAILED)]);
      } else {
        expect(await shownToasts(win)).toEqual([]);
      }
    } finally {
      await win.close();
    }
  });
});

/** Opens a PDF the page made, as the client opens a document (its name after "#"). */
function openFromPage(win: DesktopWindow, name: string, bytes: number, count = 1): Promise<void> {
  return win.run(
    `const [name, bytes, count] = arguments;
     const data = new Uint8Array(bytes);
     data.set(new TextEncoder().encode("%PDF-1.4 "));
     for (let i = 0; i < count; i++) {
       const url = URL.createObjectURL(new Blob([data], { type: "application/pdf" }));
       await fetch(url).then((r) => r.body?.cancel());
       window.open(url + "#" + encodeURIComponent(count > 1 ? i + "-" + name : name), "_blank", "noopener,noreferrer");
     }`,
    name,
    bytes,
    count,
  );
}

describe.skipIf(!standinUrl || !canRunWindowTests)("documents the page opens inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("writes no document through a link planted among the downloads", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    const folder = homeWithRecordingViewer();
    mkdirSync(folder.downloads, { recursive: true });
    const outside = join(folder.home, "outside.pdf");
    writeFileSync(outside, "outside");
    symlinkSync(outside, join(folder.downloads, "contract-101.pdf"));
    symlinkSync(join(folder.home, "made-outside.pdf"), join(folder.downloads, "contract-101 (2).pdf"));
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await signIn(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101`);
      await win.click(await win.byRole("button", "Descarcă PDF"));
      const opened = await win.waitUntil(async () => (folder.opened().length > 0 ? folder.opened() : null), "the system's viewer to be called");
      const saved = join(folder.downloads, "contract-101 (3).pdf");
      expect(opened.map((given) => given.replace(/^file:\/\//, ""))).toEqual([saved]);
      expect(readFileSync(saved, "latin1").startsWith("%PDF-")).toBe(true);
      expect(readFileSync(outside, "utf8")).toBe("outside");
      expect(existsSync(join(folder.home, "made-outside.pdf"))).toBe(false);
    } finally {
      await win.close();
    }
  });

  it("saves and opens files under names that keep no character showing as nothing, a look-alike dot as a dot", async () => {
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      // Names as the page hands them, uncleaned: a link's download, then a document it opens.
      await saveFromPage(win, "factura.pdf\u2024html", "<p>dovada</p>", "text/html");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("factura.pdf.html"), "the look-alike dot saved as a dot");
      await saveFromPage(win, "raport\u034F\u3164\uFE0F\u{1D173}\u{E0041}.txt", "raport", "text/plain");
      await win.waitUntil(async () => savedNames(folder.downloads).includes("raport.txt"), "the invisible characters gone");
      await openFromPage(win, "scan\u00AD\u180E\u206A\u206F\uFF0Epdf", 1024);
      await win.waitUntil(async () => folder.opened().length === 1, "the opened document to reach the viewer");
      expect(folder.opened().map((given) => given.replace(/^file:\/\//, ""))).toEqual([join(folder.downloads, "scan.pdf")]);
      expect(savedNames(folder.downloads)).toEqual(["factura.pdf.html", "raport.txt", "scan.pdf"]);
    } finally {
      await win.close();
    }
  });

  it("opens only so many documents in a minute, none too large, and says so", async () => {
    const folder = homeWithRecordingViewer();
    const win = await openDesktopWindow(display.name, { home: folder.home });
    try {
      await win.byLabel("Email sau telefon");
      // Larger than a document the viewer gets: not saved, not opened.
      await openFromPage(win, "mare.pdf", 65 * 1024 * 1024);
      await win.byText("Documentul „mare.pdf” depășește 64 MB și nu a fost deschis.");
      expect(savedNames(folder.downloads)).toEqual([]);
      await dismissToasts(win);

      await watchToasts(win);
      // Fifteen at once: the first ten of the minute (the large one was one) open, then a message.
      const tooMany = "Prea multe documente deschise într-un timp scurt. Încearcă din nou peste un minut.";
      await openFromPage(win, "dovada.pdf", 1024, 15);
      await win.byText(tooMany);
      await win.waitUntil(async () => folder.opened().length === 9, "nine documents to reach the viewer");
      expect(savedNames(folder.downloads)).toEqual(Array.from({ length: 9 }, (_, i) => `${i}-dovada.pdf`).sort());
      // One message for the burst, not one for each refused document.
      expect(await shownToasts(win)).toEqual([expect.stringContaining(tooMany)]);
    } finally {
      await win.close();
    }
  });
});
