// A passing fault of the service inside the real desktop window: a 503 of the token renewal at
// start keeps the stored refresh token and the session's snapshot, the program opens signed in
// from the snapshot, and the next start, with the service back, renews the same session.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, openDesktopWindow, signInToWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";
import { DEMO_OWNER } from "./support/session";

const standinUrl = inject("standinUrl");

const REFRESH_KEY = "lomerp_native_refresh";
const SNAPSHOT_KEY = "lomerp_session_snapshot";

type Logged = { method: string; path: string; status: number; client: string; origin: string | null; user: string | null };

async function standin(path: string, body?: unknown): Promise<Response> {
  return fetch(`${standinUrl}${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

async function requests(): Promise<Logged[]> {
  return ((await (await standin("/__requests")).json()) as { items: Logged[] }).items;
}

/** The first call from the desktop program to `path`, logged from position `from` on. */
function sent(win: DesktopWindow, path: string, from: number): Promise<Logged> {
  return win.waitUntil(
    async () => (await requests()).slice(from).find((r) => r.client === "desktop" && r.origin === `http://localhost:${DESKTOP_PORT}` && r.path === path),
    `the program to call ${path}`,
  );
}

const stored = (win: DesktopWindow, key: string) => win.run<string | null>(`return localStorage.getItem(arguments[0]);`, key);

describe.skipIf(!standinUrl || !canRunWindowTests)("a passing service fault inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("keeps the session through a 503 of the renewal at start, and starts signed in again once the service is back", async () => {
    await standin("/__reset", {});
    let win = await openDesktopWindow(display.name);
    const home = win.home;
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.waitUntil(() => stored(win, REFRESH_KEY), "the refresh token to be kept");
      await win.waitUntil(() => stored(win, SNAPSHOT_KEY), "the session's snapshot to be kept");
    } finally {
      await win.close();
    }

    // The service in maintenance: every renewal answers 503.
    await standin("/__answer", {
      method: "POST",
      path: "/auth/refresh",
      status: 503,
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ detail: "Serviciu în mentenanță." }),
    });
    let before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      expect((await sent(win, "/auth/refresh", before)).status).toBe(503);
      // Signed in from the snapshot, on the dashboard, never sent to the sign-in page.
      await win.byRole("button", "Meniul utilizatorului");
      expect(new URL(await win.driver.getCurrentUrl()).pathname).toMatch(/^\/dashboard\/?$/);
      expect(await win.driver.findElements({ css: "input[autocomplete='username']" })).toEqual([]);
      expect(await stored(win, REFRESH_KEY)).not.toBeNull();
      expect(await stored(win, SNAPSHOT_KEY)).not.toBeNull();
    } finally {
      await win.close();
    }

    await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
    before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      await win.byRole("heading", "Astăzi");
      expect((await sent(win, "/auth/refresh", before)).status).toBe(200);
      expect((await sent(win, "/auth/me", before)).user).toBe(DEMO_OWNER.email);
    } finally {
      await win.close();
    }
  });
});
