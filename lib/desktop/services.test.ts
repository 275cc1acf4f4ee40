import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./fake-bridge";
import { noteRequestedSave } from "./requested-saves";
import {
  checkForUpdate,
  getAppVersion,
  installExternalLinkInterceptor,
  installUpdate,
  listenSaveFailures,
  openExternalUrl,
  SAVE_FAILED_EVENT,
  showNativeNotification,
  type UpdateProgress,
} from "./services";

let shell: FakeShell | null = null;
let removeInterceptor: (() => void) | null = null;

afterEach(() => {
  removeInterceptor?.();
  removeInterceptor = null;
  shell?.uninstall();
  shell = null;
  document.body.innerHTML = "";
  vi.restoreAllMocks();
});

function clickLink(href: string, init: MouseEventInit = {}): MouseEvent {
  const a = document.createElement("a");
  a.href = href;
  const span = document.createElement("span");
  a.appendChild(span);
  document.body.appendChild(a);
  // jsdom would navigate; keep the click inside the test.
  a.addEventListener("click", (e) => e.preventDefault());
  const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
  span.dispatchEvent(event);
  return event;
}

describe("links to other sites inside the desktop program", () => {
  it("opens the service's public site in the system browser and leaves in-app links alone", async () => {
    shell = installFakeShell({ commands: { "plugin:opener|open_url": null } });
    removeInterceptor = installExternalLinkInterceptor();
    clickLink("https://lom.ro/preturi");
    clickLink("/facturi");
    clickLink(`${window.location.origin}/clienti`);
    clickLink("mailto:office@lom.ro");
    clickLink("https://lom.ro/ctrl", { ctrlKey: true });
    clickLink("https://lom.ro/meta", { metaKey: true });
    clickLink("https://lom.ro/middle", { button: 1 });
    await Promise.resolve();
    const opened = shell.calls.filter((c) => c.command === "plugin:opener|open_url").map((c) => c.args.url);
    expect(opened).toEqual(["https://lom.ro/preturi"]);
  });

  it("falls back to a new browsing context when the opener fails", async () => {
    shell = installFakeShell();
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternalUrl("https://lom.ro/");
    expect(open).toHaveBeenCalledWith("https://lom.ro/", "_blank", "noopener,noreferrer");
  });

  it("installs nothing in a browser", () => {
    const listen = vi.spyOn(document, "addEventListener");
    removeInterceptor = installExternalLinkInterceptor();
    expect(listen).not.toHaveBeenCalled();
  });
});

describe("failed saves the window reports", () => {
  it("are shown with the window's own text until the listener is removed", async () => {
    shell = installFakeShell();
    const shown: string[] = [];
    const stop = listenSaveFailures((message) => shown.push(message));
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(1));
    shell.emit(SAVE_FAILED_EVENT, { message: "Fișierul „bon.html” nu a putut fi salvat." });
    shell.emit(SAVE_FAILED_EVENT, { message: 42 });
    shell.emit(SAVE_FAILED_EVENT, null);
    expect(shown).toEqual(["Fișierul „bon.html” nu a putut fi salvat."]);
    stop();
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(0));
  });

  it("count and name, on the next page, the saves a page replaced in the middle of its burst never got", async () => {
    sessionStorage.clear();
    shell = installFakeShell();
    // What the page before asked for; the third was not one of the client's own saves.
    noteRequestedSave("blob:http://localhost:1430/a", "Factura FCT-0041.pdf");
    noteRequestedSave("blob:http://localhost:1430/b", "Factura FCT-0042.pdf");
    const shown: string[] = [];
    const stop = listenSaveFailures((message) => shown.push(message));
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(1));
    const lost = ["blob:http://localhost:1430/a", "blob:http://localhost:1430/b", "blob:http://localhost:1430/c"];
    shell.emit(SAVE_FAILED_EVENT, { message: "Fișierul nu a putut fi salvat.", source: lost[0], lost });
    shell.emit(SAVE_FAILED_EVENT, { message: "Fișierul nu a putut fi salvat.", source: lost[2], lost: [lost[2]] });
    expect(shown).toEqual([
      "3 fișiere nu au putut fi salvate: „Factura FCT-0041.pdf”, „Factura FCT-0042.pdf”.",
      "Fișierul nu a putut fi salvat.",
    ]);
    stop();
  });

  it("listens to nothing in a browser", () => {
    const show = vi.fn();
    listenSaveFailures(show)();
    expect(show).not.toHaveBeenCalled();
  });
});

describe("desktop services outside the program", () => {
  it("answer none or do nothing, and the install fails with its message", async () => {
    await expect(getAppVersion()).resolves.toBeUndefined();
    await expect(checkForUpdate()).resolves.toBeUndefined();
    await expect(showNativeNotification("a", "b")).resolves.toBeUndefined();
    await expect(installUpdate()).rejects.toThrow("Actualizarea e disponibilă doar în aplicația desktop.");
  });
});

describe("updates inside the program", () => {
  it("reports the version found and installs it with progress", async () => {
    shell = installFakeShell({
      commands: {
        "plugin:updater|check": { rid: 5, version: "1.4.0", currentVersion: "1.3.3", body: "Reparații", date: null },
      },
    });
    const update = await checkForUpdate();
    expect(update).toEqual({ version: "1.4.0", currentVersion: "1.3.3", notes: "Reparații" });

    shell.answer("plugin:updater|download_and_install", (args: Record<string, unknown>) => {
      const channel = (args.onEvent as Record<string, number>).__LOM_CHANNEL__;
      shell!.send(channel, { event: "Started", data: { contentLength: 300 } });
      shell!.send(channel, { event: "Progress", data: { chunkLength: 100 } });
      shell!.send(channel, { event: "Progress", data: { chunkLength: 200 } });
      shell!.send(channel, { event: "Finished" });
      expect(args.rid).toBe(5);
      return null;
    });
    const progress: UpdateProgress[] = [];
    await installUpdate((p) => progress.push(p));
    expect(progress).toEqual([
      { phase: "downloading", downloaded: 0, total: 300 },
      { phase: "downloading", downloaded: 100, total: 300 },
      { phase: "downloading", downloaded: 300, total: 300 },
      { phase: "installing" },
      { phase: "done" },
    ]);
  });

  it("checks again when no update is kept, and says so when there is none", async () => {
    shell = installFakeShell({ commands: { "plugin:updater|check": null } });
    await expect(installUpdate()).rejects.toThrow("Nu există nicio actualizare disponibilă.");
    expect(shell.calls.map((c) => c.command)).toEqual(["plugin:updater|check"]);
  });

  it("reads the program's version, and none when the shell fails", async () => {
    shell = installFakeShell({ commands: { "plugin:app|version": "1.3.3" } });
    await expect(getAppVersion()).resolves.toBe("1.3.3");
    shell.answer("plugin:app|version", () => {
      throw new Error("boom");
    });
    await expect(getAppVersion()).resolves.toBeUndefined();
  });
});

describe("system notifications", () => {
  it("asks for permission first and shows nothing when refused", async () => {
    shell = installFakeShell({
      commands: { "plugin:notification|is_permission_granted": false, "plugin:notification|request_permission": "denied" },
    });
    await showNativeNotification("Titlu", "Text");
    expect(shell.calls.some((c) => c.command === "plugin:notification|notify")).toBe(false);
    shell.answer("plugin:notification|request_permission", "granted");
    shell.answer("plugin:notification|notify", null);
    await showNativeNotification("Titlu", "Text");
    expect(shell.calls.find((c) => c.command === "plugin:notification|notify")!.args).toEqual({ options: { title: "Titlu", body: "Text" } });
  });
});
