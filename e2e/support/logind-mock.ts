// A mock of logind (python3-dbusmock's template) on a private bus that stands in for the
// system bus, so window tests can see the program's keep-awake inhibitors.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll } from "vitest";
import { startProcess, type RunningProcess } from "./processes";

const run = promisify(execFile);
const PYTHON = "/usr/bin/python3";

export const canMockLogind = existsSync("/usr/bin/dbus-daemon") && existsSync("/usr/lib/python3/dist-packages/dbusmock");

export interface MockLogind {
  /** The bus address to give the program as DBUS_SYSTEM_BUS_ADDRESS. */
  readonly bus: string;
  /** logind's ListInhibitors answer, as gdbus prints it. */
  inhibitors(): Promise<string>;
}

/** Registers, in the calling describe block, a private bus with the logind mock on it. */
export function useMockLogind(): MockLogind {
  let dir = "";
  let bus = "";
  const started: RunningProcess[] = [];
  const gdbus = async (...args: string[]) =>
    (await run("gdbus", ["call", "--system", ...args], { env: { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: bus }, timeout: 10_000 })).stdout;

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

  return {
    get bus() {
      return bus;
    },
    inhibitors: () => gdbus("--dest", "org.freedesktop.login1", "--object-path", "/org/freedesktop/login1", "--method", "org.freedesktop.login1.Manager.ListInhibitors"),
  };
}
