// A passing fault of the service inside the real desktop window: a 503 of the token renewal at
// start keeps the stored refresh token and the session's snapshot, the program opens signed in
// from the snapshot, and once the service is back the same session renews by itself, without a
// restart or a focus change; a refusal of the renewal signs out.
import { Key } from "selenium-webdriver";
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

const MAINTENANCE = {
  method: "POST",
  path: "/auth/refresh",
  status: 503,
  headers: { "Content-Type": "application/json" },
  body: JSON.stringify({ detail: "Serviciu în mentenanță." }),
};
const SNAPSHOT_LINE = /^Date de pe acest dispozitiv, din \d{2}\.\d{2}\.\d{4}, \d{2}:\d{2}; reîncercăm conectarea la serviciu\.$/;
const TYPED = "Text scris in pana 4711";

/** The page's own record of the events that restore a session by themselves; none must come. */
function watchSessionEvents(win: DesktopWindow): Promise<void> {
  return win.run(`
    window.__sessionEvents = [];
    for (const [target, name] of [[window, "focus"], [window, "online"], [document, "visibilitychange"]]) {
      target.addEventListener(name, () => window.__sessionEvents.push(name));
    }
  `);
}
const sessionEvents = (win: DesktopWindow) => win.run<string[]>(`return window.__sessionEvents;`);

const bodyText = (win: DesktopWindow) => win.run<string>(`return document.body.innerText;`);

/** The calls of the program from position `from` on that match. */
async function sentSince(from: number, match: (r: Logged) => boolean): Promise<Logged[]> {
  return (await requests()).slice(from).filter((r) => r.client === "desktop" && match(r));
}

/** The contract's text as the service holds it. */
async function contractText(id: number): Promise<string> {
  const login = await standin("/auth/login", { email: DEMO_OWNER.email, password: DEMO_OWNER.password });
  const { access_token: token } = (await login.json()) as { access_token: string };
  const answer = await fetch(`${standinUrl}/contracte/${id}`, { headers: { Authorization: `Bearer ${token}` } });
  return JSON.stringify(((await answer.json()) as { content: unknown }).content);
}

/**
 * The renewals a maintenance spell asked for count against the program's pace (six starts a
 * minute), so the page loads that follow one could wait up to a minute for their session: this
 * test is not about the pace, and its next page starts with the pace cleared.
 */
async function forgetRenewalPace(win: DesktopWindow): Promise<void> {
  await win.run<boolean>(`sessionStorage.removeItem("lomerp_renewal_starts"); return true;`);
}

async function editableContract(win: DesktopWindow) {
  return win.waitUntil(
    async () => (await win.driver.findElements({ css: '[aria-label="Conținut contract"][contenteditable="true"]' }))[0],
    "the contract's text to be editable",
  );
}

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
  it("renews by itself once the service is back: the dashboard reads and the editor's queued autosave reach it, with no sign-out", { timeout: 300_000 }, async () => {
    await standin("/__reset", {});
    let win = await openDesktopWindow(display.name);
    const home = win.home;
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.waitUntil(() => stored(win, SNAPSHOT_KEY), "the session's snapshot to be kept");
    } finally {
      await win.close();
    }

    // The dashboard opened from the snapshot while the service is in maintenance.
    await standin("/__answer", MAINTENANCE);
    let before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      expect((await sent(win, "/auth/refresh", before)).status).toBe(503);
      await win.byText("Eroare la încărcare dashboard.");
      await win.byText(SNAPSHOT_LINE);
      await watchSessionEvents(win);
      expect(await bodyText(win)).not.toContain("Autentificare necesară.");

      // Counted before the answer is lifted: the timer's renewal may reach the service at once.
      before = (await requests()).length;
      await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
      // No focus, no network change, no click: the timer renews and the reads are asked again.
      await win.byRole("heading", "Astăzi", { timeoutMs: 60_000 });
      await win.waitUntil(async () => !SNAPSHOT_LINE.test(await bodyText(win)) || null, "the line to go");
      expect(await bodyText(win)).not.toMatch(/Date de pe acest dispozitiv/);
      expect((await sentSince(before, (r) => r.path === "/auth/refresh")).map((r) => r.status)).toContain(200);
      expect(await sentSince(before, (r) => r.path === "/dashboard/summary" && r.status === 200 && r.user === DEMO_OWNER.email)).not.toEqual([]);
      expect(await sessionEvents(win)).toEqual([]);
      expect(new URL(await win.driver.getCurrentUrl()).pathname).toMatch(/^\/dashboard\/?$/);

      // Device storage on, and the contract once seen, so that the editor opens without the service.
      await forgetRenewalPace(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/setari/aplicatie`);
      await win.click(await win.byRole("switch", "Stocare pe dispozitiv (offline)"));
      await win.waitUntil(async () => (await stored(win, "lomerp-offline-pref"))?.includes('"storeOnDevice":true'), "the choice to be stored");
      await forgetRenewalPace(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101/edit`);
      await editableContract(win);
    } finally {
      await win.close();
    }

    // The editor opened from the device while the service is in maintenance; a change is typed.
    await standin("/__answer", MAINTENANCE);
    before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      await win.byText(SNAPSHOT_LINE);
      await forgetRenewalPace(win);
      await win.driver.get(`http://localhost:${DESKTOP_PORT}/contracte/101/edit`);
      await win.byText(SNAPSHOT_LINE);
      const editor = await editableContract(win);
      // The editor's paragraphs are its own, not the page's controls: found by their text.
      await win.click(await editor.findElement({ xpath: ".//p[contains(., 'Plata se face lunar')]" }));
      await editor.sendKeys(Key.END, ` ${TYPED}`);
      await win.byText("Modificat (autosave în max 30s)");
      await win.waitUntil(async () => (await editor.getText()).includes(TYPED), "the typed text to show");
      await watchSessionEvents(win);
      // The autosave could not reach the service: it waits in the outbox, nothing is lost.
      await win.byText("Fără conexiune: contractul se trimite când revine rețeaua.", { timeoutMs: 60_000 });
      expect(await sentSince(before, (r) => r.method === "PATCH" && r.path === "/contracte/101" && r.status === 200)).toEqual([]);
      expect(await contractText(101)).not.toContain(TYPED);

      before = (await requests()).length;
      await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
      await win.waitUntil(
        async () => (await sentSince(before, (r) => r.method === "PATCH" && r.path === "/contracte/101" && r.status === 200)).length > 0,
        "the queued autosave to reach the service",
        90_000,
      );
      expect(await contractText(101)).toContain(TYPED);
      expect(await editor.getText()).toContain(TYPED);
      await win.waitUntil(async () => !SNAPSHOT_LINE.test(await bodyText(win)) || null, "the line to go");
      expect(await sessionEvents(win)).toEqual([]);
      expect(new URL(await win.driver.getCurrentUrl()).pathname).toMatch(/^\/contracte\/101\/edit\/?$/);
      expect(await stored(win, REFRESH_KEY)).not.toBeNull();
    } finally {
      await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
      await win.close();
    }
  });

  it("keeps the user signed in through two page loads within a second, the first one's renewal answered only after the second was asked for", async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const held = async () => ((await (await standin("/__held")).json()) as { waiting: Record<string, number> }).waiting["POST /auth/refresh"] ?? 0;
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.byRole("heading", "Astăzi");
      const signedInWith = await stored(win, REFRESH_KEY);
      expect(signedInWith).not.toBeNull();
      const before = (await requests()).length;
      // The service rotates the token of the next renewal, and its answer is slow to come back.
      await standin("/__hold", { method: "POST", path: "/auth/refresh", hold: true });
      await win.run(`location.reload();`);
      await win.waitUntil(async () => (await held()) === 1, "the first page load's renewal to reach the service");
      // The page that asked is replaced before the answer comes.
      await win.run(`window.__firstLoad = true; location.reload();`);
      await standin("/__hold", { method: "POST", path: "/auth/refresh", hold: false });
      const landed = await win.waitUntil(async () => {
        const page = await win.run<{ first: boolean; signIn: boolean; today: boolean }>(
          `return { first: window.__firstLoad === true, signIn: !!document.querySelector("input[autocomplete='username']"),
                    today: [...document.querySelectorAll("h1, h2, h3, h4, [role=heading]")].some((h) => h.textContent.trim() === "Astăzi") };`,
        );
        return !page.first && (page.signIn || page.today) ? page : null;
      }, "the second page load to show the dashboard or the sign-in page");
      expect(landed, "the second page load's view").toEqual({ first: false, signIn: false, today: true });
      // Each load renewed once, in turn, each with the token the one before was given.
      const renewals = await sentSince(before, (r) => r.path === "/auth/refresh");
      expect(renewals.map((r) => r.status)).toEqual([200, 200]);
      const kept = await stored(win, REFRESH_KEY);
      expect(kept).not.toBeNull();
      expect(kept).not.toBe(signedInWith);
    } finally {
      await standin("/__hold", { method: "POST", path: "/auth/refresh", hold: false });
      await win.close();
    }
  });

  it("renews at most a few times a minute for the whole program, however often its page is loaded", { timeout: 150_000 }, async () => {
    await standin("/__reset", {});
    const win = await openDesktopWindow(display.name);
    const today = () => win.run<boolean>(`return !window.__replaced && [...document.querySelectorAll("h1, h2, h3, h4, [role=heading]")].some((h) => h.textContent.trim() === "Astăzi");`);
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.byRole("heading", "Astăzi");
      const before = (await requests()).length;
      const renewals = async () => (await sentSince(before, (r) => r.path === "/auth/refresh")).length;
      const started = Date.now();
      // Each load renews at start: six loads use the minute's share.
      for (let load = 1; load <= 6; load++) {
        await win.run(`window.__replaced = true; location.reload();`);
        await win.waitUntil(today, `load ${load} to show the dashboard`);
      }
      expect(await renewals()).toBe(6);
      // The seventh waits for its turn, a minute after the first, and the user stays signed in.
      await win.run(`window.__replaced = true; location.reload();`);
      await win.waitUntil(async () => (await renewals()) === 7, "the seventh load's renewal", 90_000);
      expect(Date.now() - started).toBeGreaterThanOrEqual(60_000);
      await win.waitUntil(today, "the seventh load to show the dashboard");
      expect((await sentSince(before, (r) => r.path === "/auth/refresh")).map((r) => r.status)).toEqual(Array(7).fill(200));
      expect(await stored(win, REFRESH_KEY)).not.toBeNull();
    } finally {
      await win.close();
    }
  });

  it("signs out at start when the service refuses the renewal with a 403 (the session revoked elsewhere)", async () => {
    await standin("/__reset", {});
    let win = await openDesktopWindow(display.name);
    const home = win.home;
    try {
      await signInToWindow(win, DEMO_OWNER);
      await win.waitUntil(() => stored(win, SNAPSHOT_KEY), "the session's snapshot to be kept");
    } finally {
      await win.close();
    }

    await standin("/__answer", { method: "POST", path: "/auth/refresh", status: 403, headers: { "Content-Type": "application/json" }, body: JSON.stringify({ detail: "Sesiune revocată." }) });
    const before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      expect((await sent(win, "/auth/refresh", before)).status).toBe(403);
      await win.byLabel("Email sau telefon");
      expect(await stored(win, REFRESH_KEY)).toBeNull();
      expect(await stored(win, SNAPSHOT_KEY)).toBeNull();
    } finally {
      await standin("/__answer", { method: "POST", path: "/auth/refresh", clear: true });
      await win.close();
    }
  });
});
