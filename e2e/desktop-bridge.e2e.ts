// The client's page inside the real window calls the shell and the native commands over
// the bridge: a granted shell command, and keep-awake against a mock of logind on a
// private bus that stands in for the system bus.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { canRunWindowTests, openDesktopWindow, useVirtualDisplay } from "./support/desktop-window";
import { startProcess, type RunningProcess } from "./support/processes";
import { REPO_ROOT } from "./support/servers";

const run = promisify(execFile);
const PYTHON = "/usr/bin/python3";
const canMockLogind = existsSync("/usr/bin/dbus-daemon") && existsSync("/usr/lib/python3/dist-packages/dbusmock");

describe.skipIf(!canRunWindowTests || !canMockLogind)("the bridge inside the desktop window", () => {
  const display = useVirtualDisplay();
  let dir = "";
  let bus = "";
  const started: RunningProcess[] = [];

  const gdbus = async (...args: string[]) =>
    (await run("gdbus", ["call", "--system", ...args], { env: { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: bus }, timeout: 10_000 })).stdout;
  const inhibitors = () =>
    gdbus("--dest", "org.freedesktop.login1", "--object-path", "/org/freedesktop/login1", "--method", "org.freedesktop.login1.Manager.ListInhibitors");

  beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), "lom-window-bus-"));
    bus = `unix:path=${join(dir, "bus")}`;
    started.push(startProcess("dbus-daemon", "/usr/bin/dbus-daemon", ["--session", "--nofork", "--nopidfile", `--address=${bus}`]));
    const env = { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: bus, DBUS_SESSION_BUS_ADDRESS: bus };
    const deadline = Date.now() + 20_000;
    let logind: RunningProcess | null = null;
    for (;;) {
      if (!logind && existsSync(join(dir, "bus"))) {
        logind = startProcess("logind mock", PYTHON, ["-m", "dbusmock", "--template", "logind"], { env });
        started.push(logind);
      }
      const owned = logind
        ? await gdbus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.login1").catch(() => "")
        : "";
      if (owned.includes("true")) break;
      if (Date.now() > deadline) throw new Error(`the logind mock did not come up:\n${started.map((p) => p.output()).join("\n")}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  });

  afterAll(async () => {
    for (const proc of started.reverse()) await proc.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it("answers a granted shell command and holds keep-awake with logind until the page lets go", async () => {
    const version = (JSON.parse(readFileSync(join(REPO_ROOT, "package.json"), "utf8")) as { version: string }).version;
    const win = await openDesktopWindow(display.name, { env: { DBUS_SYSTEM_BUS_ADDRESS: bus } });
    try {
      // The client's own sign-in page, hydrated: the bridge is the one its pages use.
      await win.byRole("button", "Autentificare");
      const answers = await win.run<{ version: string; awake: boolean }>(`
        const shell = window.__LOM_SHELL__;
        return { version: await shell.app.getVersion(), awake: await shell.core.invoke("set_keep_awake", { enable: true }) };
      `);
      expect(answers).toEqual({ version, awake: true });
      const held = await inhibitors();
      expect(held).toContain("'idle:sleep', 'LOM'");
      expect(held).toContain("'block'");

      const released = await win.run<boolean>(`return await window.__LOM_SHELL__.core.invoke("set_keep_awake", { enable: false });`);
      expect(released).toBe(false);
      await win.waitUntil(async () => !(await inhibitors()).includes("'LOM'"), "logind to drop the inhibitor");

      // An argument of the wrong type is refused with the command's error, and nothing is held.
      const refused = await win.run<string>(
        `return await window.__LOM_SHELL__.core.invoke("set_keep_awake", { enable: "yes" }).then(() => "accepted", (e) => String(e));`,
      );
      expect(refused).not.toBe("accepted");
      expect(await inhibitors()).not.toContain("'LOM'");
    } finally {
      await win.close();
    }
  });
});
