// Sign-in inside the real desktop window: the program under a private X server, typed into
// with xdotool, talking to the stand-in service as the desktop client.
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { isPortOpen, startProcess, type RunningProcess } from "./support/processes";
import { REPO_ROOT } from "./support/servers";

const run = promisify(execFile);
const standinUrl = inject("standinUrl");

const PROGRAM = process.env.LOM_DESKTOP_BIN ?? resolve(REPO_ROOT, "build/desktop/src/lom-desktop");
const PROGRAM_PORT = 1430;
const canRun = existsSync(PROGRAM) && existsSync("/usr/bin/xdotool") && existsSync("/usr/bin/Xvfb");

type Logged = { method: string; path: string; status: number; client: string; origin: string | null; user: string | null; body_keys: string[] };

async function requests(): Promise<Logged[]> {
  const answer = await fetch(`${standinUrl}/__requests`);
  return ((await answer.json()) as { items: Logged[] }).items;
}

/** The first logged call from position `from` on that matches. */
async function waitForRequest(match: (r: Logged) => boolean, what: string, from = 0, timeoutMs = 30_000): Promise<Logged> {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const found = (await requests()).slice(from).find(match);
    if (found) return found;
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error(
    `the desktop program never sent ${what}; it sent:\n${JSON.stringify((await requests()).slice(from), null, 1)}\n` +
      `its output:\n${current?.output() ?? ""}`,
  );
}

function freeDisplay(): number {
  for (let n = 140; n < 200; n++) {
    if (!existsSync(`/tmp/.X11-unix/X${n}`) && !existsSync(`/tmp/.X${n}-lock`)) return n;
  }
  throw new Error("no free X display number");
}

let display = "";
let current: RunningProcess | null = null;
let xserver: RunningProcess | null = null;
let home = "";

function programEnv(): NodeJS.ProcessEnv {
  const env: NodeJS.ProcessEnv = { ...process.env };
  delete env.WAYLAND_DISPLAY;
  delete env.AT_SPI_BUS_ADDRESS;
  for (const dir of ["home", "data", "config", "cache", "runtime"]) mkdirSync(join(home, dir), { recursive: true, mode: 0o700 });
  return {
    ...env,
    HOME: join(home, "home"),
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_RUNTIME_DIR: join(home, "runtime"),
    // No session bus: nothing may start one on the test's X server.
    DBUS_SESSION_BUS_ADDRESS: "disabled:",
    DISPLAY: display,
    GDK_BACKEND: "x11",
    NO_AT_BRIDGE: "1",
  };
}

async function xdotool(...args: string[]): Promise<string> {
  const { stdout } = await run("xdotool", args, { env: { ...process.env, DISPLAY: display }, timeout: 20_000 });
  return stdout.trim();
}

async function focusMainWindow(): Promise<string> {
  const ids = (await xdotool("search", "--sync", "--onlyvisible", "--name", "^LOM$")).split("\n").filter(Boolean);
  const id = ids[ids.length - 1];
  await xdotool("windowfocus", id);
  return id;
}

/** Opens the user menu: its button ends 16 px from the right edge of the 64 px top bar. */
async function openUserMenu(): Promise<void> {
  const id = await focusMainWindow();
  const width = Number(/Geometry: (\d+)x/.exec(await xdotool("getwindowgeometry", id))![1]);
  await xdotool("mousemove", "--window", id, String(width - 28), "32", "click", "1");
  await new Promise((r) => setTimeout(r, 500));
}

/** Picks a menu entry by typing the start of its name, as the menu's type-ahead allows. */
async function chooseMenuEntry(start: string): Promise<void> {
  await typeText(start);
  await new Promise((r) => setTimeout(r, 200));
  await xdotool("key", "Return");
}

async function typeText(text: string): Promise<void> {
  await xdotool("type", "--delay", "25", text);
}

async function startProgram(): Promise<RunningProcess> {
  const program = startProcess("lom-desktop", PROGRAM, [], { cwd: home, env: { ...programEnv(), LOM_DEBUG_CONSOLE: "1" } });
  current = program;
  const deadline = Date.now() + 30_000;
  while (!(await isPortOpen(PROGRAM_PORT))) {
    if (program.child.exitCode !== null) throw new Error(`lom-desktop ended early:\n${program.output()}`);
    if (Date.now() > deadline) throw new Error(`lom-desktop did not serve port ${PROGRAM_PORT}:\n${program.output()}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return program;
}

describe.skipIf(!standinUrl || !canRun)("sign-in inside the desktop window", () => {
  beforeAll(async () => {
    if (await isPortOpen(PROGRAM_PORT)) throw new Error(`port ${PROGRAM_PORT} is in use; the desktop program needs it`);
    home = mkdtempSync(join(tmpdir(), "lom-signin-desktop-"));
    const n = freeDisplay();
    display = `:${n}`;
    xserver = startProcess("Xvfb", "/usr/bin/Xvfb", [display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"]);
    const deadline = Date.now() + 15_000;
    while (!existsSync(`/tmp/.X11-unix/X${n}`)) {
      if (Date.now() > deadline) throw new Error(`Xvfb did not start:\n${xserver.output()}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
  });

  afterAll(async () => {
    await xserver?.stop();
    if (home) rmSync(home, { recursive: true, force: true });
  });

  it("signs in with the code step, stays signed in across a restart, switches company and signs out", async () => {
    const isDesktop = (r: Logged) => r.client === "desktop" && r.origin === `http://localhost:${PROGRAM_PORT}`;
    let program = await startProgram();
    try {
      // The sign-in page asks for the captcha settings once it is live.
      await waitForRequest((r) => isDesktop(r) && r.path === "/auth/recaptcha-config", "the sign-in page's first call");
      await focusMainWindow();
      await xdotool("key", "Tab");
      await typeText("mihai.ionescu@demo.lom.ro");
      await xdotool("key", "Tab");
      await typeText("DemoLom-2026!");
      await xdotool("key", "Return");

      const login = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/login", "the sign-in");
      expect(login.status).toBe(200);
      expect(login.body_keys).not.toContain("recaptcha_token");

      // The code field takes the focus when it shows.
      await new Promise((r) => setTimeout(r, 1200));
      await typeText("123456");
      await xdotool("key", "Return");
      const verify = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/2fa/verify", "the six-digit code");
      expect(verify.status).toBe(200);
      // Gives the web view time to write its local storage before the program is stopped.
      await new Promise((r) => setTimeout(r, 3000));
    } finally {
      await program.stop();
    }

    let before = (await requests()).length;
    program = await startProgram();
    try {
      // The start page renews the session with the refresh token the program kept, then reads the profile.
      const refresh = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/refresh", "the renewal after the restart", before);
      expect(refresh).toMatchObject({ status: 200, body_keys: ["refresh_token"] });
      const me = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/me" && r.status === 200, "the profile read", before);
      expect(me.user).toBe("mihai.ionescu@demo.lom.ro");
      // Straight to the application: the sign-in page never showed.
      await new Promise((r) => setTimeout(r, 1500));
      expect((await requests()).slice(before).some((r) => r.path === "/auth/recaptcha-config")).toBe(false);

      await openUserMenu();
      await chooseMenuEntry("Agro");
      const switched = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/select-company", "the company switch", before);
      expect(switched).toMatchObject({ status: 200, user: "mihai.ionescu@demo.lom.ro" });

      // The confirmation toast sits over the user menu's corner until it fades.
      await new Promise((r) => setTimeout(r, 5500));
      await openUserMenu();
      await chooseMenuEntry("Deconect");
      const logout = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/logout", "the sign-out", before);
      expect(logout).toMatchObject({ status: 204, user: "mihai.ionescu@demo.lom.ro" });
      await new Promise((r) => setTimeout(r, 3000));
    } finally {
      await program.stop();
    }

    // Signed out: the next start finds no session and shows the sign-in page.
    before = (await requests()).length;
    program = await startProgram();
    try {
      const refresh = await waitForRequest((r) => isDesktop(r) && r.path === "/auth/refresh", "the renewal after the sign-out", before);
      expect(refresh.status).toBe(401);
      await waitForRequest((r) => isDesktop(r) && r.path === "/auth/recaptcha-config", "the sign-in page", before);
    } finally {
      await program.stop();
    }
  });
});
