// Sign-in inside the real desktop window, driven through WebDriver, talking to the
// stand-in service as the desktop client.
import { describe, expect, inject, it } from "vitest";
import { canRunWindowTests, DESKTOP_PORT, dismissToasts, openDesktopWindow, useVirtualDisplay, type DesktopWindow } from "./support/desktop-window";

const standinUrl = inject("standinUrl");

const EMAIL = "mihai.ionescu@demo.lom.ro";
const REFRESH_KEY = "lomerp_native_refresh";

type Logged = { method: string; path: string; status: number; client: string; origin: string | null; user: string | null; body_keys: string[] };

async function requests(): Promise<Logged[]> {
  const answer = await fetch(`${standinUrl}/__requests`);
  return ((await answer.json()) as { items: Logged[] }).items;
}

const fromDesktop = (r: Logged) => r.client === "desktop" && r.origin === `http://localhost:${DESKTOP_PORT}`;

/** The first call from the desktop program to `path`, logged from position `from` on. */
function sent(win: DesktopWindow, path: string, from: number): Promise<Logged> {
  return win.waitUntil(async () => (await requests()).slice(from).find((r) => fromDesktop(r) && r.path === path), `the program to call ${path}`);
}

const storedRefreshToken = (win: DesktopWindow) => win.run<string | null>(`return localStorage.getItem(arguments[0]);`, REFRESH_KEY);

async function openUserMenu(win: DesktopWindow) {
  await dismissToasts(win);
  await win.click(await win.byRole("button", "Meniul utilizatorului"));
  return win.byRole("menu");
}

describe.skipIf(!standinUrl || !canRunWindowTests)("sign-in inside the desktop window", () => {
  const display = useVirtualDisplay();

  it("signs in with the code step, stays signed in across a restart, switches company and signs out", async () => {
    await fetch(`${standinUrl}/__reset`, { method: "POST" });
    let win = await openDesktopWindow(display.name);
    const home = win.home;
    try {
      await (await win.byLabel("Email sau telefon")).sendKeys(EMAIL);
      await (await win.byLabel("Parolă")).sendKeys("DemoLom-2026!");
      await win.click(await win.byRole("button", "Autentificare"));
      const login = await sent(win, "/auth/login", 0);
      expect(login.status).toBe(200);
      // The desktop client gets no bot challenge.
      expect(login.body_keys).not.toContain("recaptcha_token");

      await (await win.byLabel("Cod")).sendKeys("123456");
      await win.click(await win.byRole("button", "Confirmă"));
      await win.byText("Bun venit, Ionescu Mihai!");
      await win.byRole("heading", "Astăzi");
      expect((await sent(win, "/auth/2fa/verify", 0)).status).toBe(200);
      await win.waitUntil(() => storedRefreshToken(win), "the refresh token to be kept");
    } finally {
      await win.close();
    }

    let before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      // Straight to the application: the start page renews the session with the kept refresh token.
      await win.byRole("heading", "Astăzi");
      expect(new URL(await win.driver.getCurrentUrl()).pathname).toMatch(/^\/dashboard\/?$/);
      const refresh = await sent(win, "/auth/refresh", before);
      expect(refresh).toMatchObject({ status: 200, body_keys: ["refresh_token"] });
      expect((await sent(win, "/auth/me", before)).user).toBe(EMAIL);
      expect((await requests()).slice(before).some((r) => r.path === "/auth/recaptcha-config")).toBe(false);

      let menu = await openUserMenu(win);
      await win.click(await win.byRole("menuitem", "Agro Demo SRL", { within: menu }));
      await win.byText("Firmă selectată.");
      expect(await sent(win, "/auth/select-company", before)).toMatchObject({ status: 200, user: EMAIL });

      menu = await openUserMenu(win);
      await win.byText("Agro Demo SRL · CUI RO16000002", { within: menu });
      await win.click(await win.byRole("menuitem", "Deconectează-te", { within: menu }));
      await win.byLabel("Email sau telefon");
      expect(await sent(win, "/auth/logout", before)).toMatchObject({ status: 204, user: EMAIL });
      await win.waitUntil(async () => (await storedRefreshToken(win)) === null, "the refresh token to be dropped");
    } finally {
      await win.close();
    }

    // Signed out: the next start holds no sign of a session, asks the service for none and
    // shows the sign-in page.
    before = (await requests()).length;
    win = await openDesktopWindow(display.name, { home });
    try {
      await win.byLabel("Email sau telefon");
      expect((await requests()).slice(before).filter((r) => fromDesktop(r) && r.path === "/auth/refresh")).toEqual([]);
    } finally {
      await win.close();
    }
  });
});
