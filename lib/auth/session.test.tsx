import { act, render, renderHook, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { NATIVE_REFRESH_KEY } from "@/lib/api/native-refresh-token";
import { alice, DESKTOP_API, BROWSER_API, enterDesktop, firmaA, firmaB, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ApiAuthBridge } from "./ApiAuthBridge";
import { AuthBootstrap } from "./AuthBootstrap";
import { resetPushTokenState } from "./push-token";
import { isRestorationWaiting, isSessionFromSnapshot, resetRestoreState } from "./restore-session";
import { signOut, switchCompany } from "./session-actions";
import { SESSION_HINT_KEY } from "./session-hint";
import { loadSessionSnapshot, SESSION_SNAPSHOT_KEY, saveSessionSnapshot } from "./snapshot";
import { currentSessionKey, useAuthStore, useCurrentCompany, useHasPermission } from "./store";

// The page's route; none by default (the hook's answer outside the app router).
let routePath: string | null = null;
vi.mock("next/navigation", () => ({ usePathname: () => routePath }));

const server = startTestService();

beforeEach(async () => {
  routePath = null;
  await resetWorld();
  resetRestoreState();
  resetPushTokenState();
});

function mountSession() {
  return render(
    <ApiAuthBridge>
      <AuthBootstrap>
        <p>pagina</p>
      </AuthBootstrap>
    </ApiAuthBridge>,
  );
}

const meAnswer = { user: alice, companies: [firmaA, firmaB], selected_company_id: 1 };

describe("session store", () => {
  it("answers permissions only for the selected company, and false without a list", () => {
    signIn(alice, 1);
    expect(renderHook(() => useHasPermission("hr:admin")).result.current).toBe(true);
    expect(renderHook(() => useHasPermission("hr")).result.current).toBe(false);
    act(() => useAuthStore.getState().setSelectedCompany(2));
    expect(renderHook(() => useHasPermission("hr:admin")).result.current).toBe(false);
    useAuthStore.setState({ companies: [{ id: 2, name: "Fără listă" }] });
    expect(renderHook(() => useHasPermission("hr:admin")).result.current).toBe(false);
    expect(renderHook(() => useCurrentCompany()).result.current?.name).toBe("Fără listă");
  });

  it("keys offline data by user and company, and has no key without either", () => {
    expect(currentSessionKey()).toBeNull();
    signIn(alice, null);
    expect(currentSessionKey()).toBeNull();
    signIn(alice, 2);
    expect(currentSessionKey()).toEqual({ userId: "7", companyId: "2" });
  });

  it("merges user fields only when a user is signed in", () => {
    useAuthStore.getState().updateUser({ is_phone_verified: true });
    expect(useAuthStore.getState().user).toBeNull();
    signIn();
    useAuthStore.getState().updateUser({ is_phone_verified: true });
    expect(useAuthStore.getState().user).toMatchObject({ email: alice.email, is_phone_verified: true });
  });

  it("reads a snapshot only when it parses and has a user", () => {
    enterDesktop();
    localStorage.setItem(SESSION_SNAPSHOT_KEY, "{not json");
    expect(loadSessionSnapshot()).toBeNull();
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify({ companies: [] }));
    expect(loadSessionSnapshot()).toBeNull();
    saveSessionSnapshot({ user: alice, companies: [firmaA], selectedCompanyId: 1 });
    expect(loadSessionSnapshot()).toEqual({ user: alice, companies: [firmaA], selectedCompanyId: 1 });
  });
});

describe("start-up restoration", () => {
  // A browser in which someone signed in before; a fresh one is below.
  beforeEach(() => localStorage.setItem(SESSION_HINT_KEY, "1"));

  it("asks nothing for a visitor who never signed in in this browser, and shows the signed-out state", async () => {
    localStorage.removeItem(SESSION_HINT_KEY);
    const asked: string[] = [];
    server.events.on("request:start", ({ request }) => asked.push(request.url));
    routePath = "/ajutor/";
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    server.events.removeAllListeners();
    expect(asked).toEqual([]);
    expect(useAuthStore.getState().user).toBeNull();
  });

  it("sets the sign at sign-in and removes it at sign-out, so the next start asks again only while signed in", async () => {
    localStorage.removeItem(SESSION_HINT_KEY);
    server.use(http.post(`${BROWSER_API}/auth/logout`, () => new HttpResponse(null, { status: 204 })));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    act(() => useAuthStore.getState().setAuth({ access_token: "a9", user: alice, companies: [firmaA], selected_company_id: 1 }));
    expect(localStorage.getItem(SESSION_HINT_KEY)).toBe("1");
    await act(() => signOut());
    expect(localStorage.getItem(SESSION_HINT_KEY)).toBeNull();
  });

  it("inside the desktop program restores through the stored refresh token even without the sign", async () => {
    localStorage.removeItem(SESSION_HINT_KEY);
    enterDesktop();
    localStorage.setItem(NATIVE_REFRESH_KEY, "rt-1");
    const bodies: unknown[] = [];
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json({ access_token: "a1" });
      }),
      http.get(`${DESKTOP_API}/auth/me`, () => HttpResponse.json(meAnswer)),
    );
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().user).toEqual(alice));
    expect(bodies).toEqual([{ refresh_token: "rt-1" }]);
  });

  it.each(["/o/tok/", "/c/tok", "/p/firma/", "/factura/", "/factura/tok/", "/conta/tok/", "/portal", "/portal/facturi/", "/portal/login/"])(
    "makes no staff-session call on the customer page %s",
    async (path) => {
      routePath = path;
      const asked: string[] = [];
      server.events.on("request:start", ({ request }) => asked.push(request.url));
      mountSession();
      // The page is drawn and its effects have run: nothing asked for the session.
      await act(async () => undefined);
      server.events.removeAllListeners();
      expect(asked).toEqual([]);
      expect(useAuthStore.getState().isHydrated).toBe(false);
    },
  );

  it("restores the session on the sign-in page and on a staff page reached from a customer page", async () => {
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => HttpResponse.json({ access_token: "a1" })),
      http.get(`${BROWSER_API}/auth/me`, () => HttpResponse.json(meAnswer)),
    );
    routePath = "/portal/login/";
    const view = mountSession();
    routePath = "/login/";
    view.rerender(
      <ApiAuthBridge>
        <AuthBootstrap>
          <p>pagina</p>
        </AuthBootstrap>
      </ApiAuthBridge>,
    );
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "a1", user: alice });
  });

  it("renews the token, reads the profile and hydrates", async () => {
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => HttpResponse.json({ access_token: "a1", selected_company_id: 2 })),
      http.get(`${BROWSER_API}/auth/me`, ({ request }) =>
        request.headers.get("authorization") === "Bearer a1" ? HttpResponse.json(meAnswer) : HttpResponse.json({}, { status: 401 }),
      ),
    );
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "a1", user: alice, selectedCompanyId: 1 });
  });

  it("stops at once when a sign-in already filled the store", async () => {
    signIn();
    useAuthStore.setState({ isHydrated: false });
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState().accessToken).toBe("tok-1");
  });

  it("removes the snapshot when the service refuses the renewal, even inside the desktop program", async () => {
    enterDesktop();
    saveSessionSnapshot({ user: alice, companies: [firmaA], selectedCompanyId: 1 });
    localStorage.setItem(NATIVE_REFRESH_KEY, "r");
    server.use(http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({ detail: "expirat" }, { status: 401 })));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState().user).toBeNull();
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).toBeNull();
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBeNull();
  });

  /** A refresh answer the service (or the network between) may give, as the test service plays it. */
  type RefreshFault = [label: string, answer: () => Response | Promise<Response>];
  const passingFaults: RefreshFault[] = [
    ["503 in maintenance", () => HttpResponse.json({ detail: "mentenanță" }, { status: 503 })],
    ["500 without a body", () => new HttpResponse(null, { status: 500 })],
    ["502 from a failing gateway", () => new HttpResponse("<html>Bad Gateway</html>", { status: 502, headers: { "Content-Type": "text/html" } })],
    ["504 gateway timeout", () => new HttpResponse(null, { status: 504 })],
    ["408 request timeout", () => new HttpResponse(null, { status: 408 })],
    ["429 too many requests", () => HttpResponse.json({ detail: "Prea multe cereri." }, { status: 429 })],
    // The network stack's own timeout reaches the page as a failed fetch, as no network does.
    ["no network or a connection that timed out", () => HttpResponse.error()],
    ["200 with a gateway's page instead of a token", () => new HttpResponse("<html>ok</html>", { status: 200, headers: { "Content-Type": "text/html" } })],
  ];

  /** The refresh answered by `answer` until `heal` is called; then a good renewal. */
  function refreshAnswering(api: string, answer: RefreshFault[1]) {
    let healed = false;
    let calls = 0;
    server.use(
      http.post(`${api}/auth/refresh`, () => {
        calls += 1;
        return healed ? HttpResponse.json({ access_token: "back", refresh_token: "r-2" }) : answer();
      }),
      http.get(`${api}/auth/me`, () => HttpResponse.json(meAnswer)),
    );
    return { heal: () => void (healed = true), calls: () => calls };
  }

  it.each(passingFaults)("in a browser keeps the session's sign after %s, waits in the no-connection state and tries again", async (_label, answer) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const refresh = refreshAnswering(BROWSER_API, answer);
    mountSession();
    await waitFor(() => expect(isRestorationWaiting()).toBe(true));
    expect(useAuthStore.getState()).toMatchObject({ user: null, isHydrated: false });
    expect(localStorage.getItem(SESSION_HINT_KEY)).toBe("1");

    refresh.heal();
    await act(async () => {
      window.dispatchEvent(new Event("focus"));
    });
    await waitFor(() => expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: "back", isHydrated: true }));
    expect(isRestorationWaiting()).toBe(false);
    expect(refresh.calls()).toBe(2);
    expect(localStorage.getItem(SESSION_HINT_KEY)).toBe("1");
  });

  it.each(passingFaults)("inside the desktop program keeps the refresh token and the snapshot after %s, starts from it and tries again", async (_label, answer) => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    enterDesktop();
    saveSessionSnapshot({ user: alice, companies: [firmaA], selectedCompanyId: 1 });
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    const refresh = refreshAnswering(DESKTOP_API, answer);
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState()).toMatchObject({ user: alice, selectedCompanyId: 1, accessToken: null });
    expect(isSessionFromSnapshot()).toBe(true);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    expect(loadSessionSnapshot()?.user).toEqual(alice);

    refresh.heal();
    await act(async () => {
      window.dispatchEvent(new Event("online"));
    });
    await waitFor(() => expect(useAuthStore.getState().accessToken).toBe("back"));
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
  });

  it("inside the desktop program without a snapshot keeps the refresh token and waits in the no-connection state", async () => {
    enterDesktop();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    refreshAnswering(DESKTOP_API, () => new HttpResponse(null, { status: 503 }));
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    mountSession();
    await waitFor(() => expect(isRestorationWaiting()).toBe(true));
    expect(useAuthStore.getState().isHydrated).toBe(false);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
  });

  it("signs out in a browser when the service refuses the renewal, removing the sign", async () => {
    server.use(http.post(`${BROWSER_API}/auth/refresh`, () => HttpResponse.json({ detail: "Sesiune expirată.", code: "invalid_refresh" }, { status: 401 })));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState().user).toBeNull();
    expect(isRestorationWaiting()).toBe(false);
    expect(localStorage.getItem(SESSION_HINT_KEY)).toBeNull();
  });

  it("logs a service error it waits through", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    server.use(http.post(`${BROWSER_API}/auth/refresh`, () => HttpResponse.json({ detail: "mentenanță" }, { status: 503 })));
    mountSession();
    await waitFor(() => expect(isRestorationWaiting()).toBe(true));
    expect(log).toHaveBeenCalledWith("AuthBootstrap failed:", 503, "mentenanță");
  });

  it("starts from the snapshot when the service is unreachable, then restores on reconnection and on focus", async () => {
    enterDesktop();
    saveSessionSnapshot({ user: alice, companies: [firmaA, firmaB], selectedCompanyId: 2 });
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    server.use(http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.error()));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    expect(useAuthStore.getState()).toMatchObject({ user: alice, selectedCompanyId: 2, accessToken: null });
    expect(isSessionFromSnapshot()).toBe(true);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");

    // Still no network on reconnection: the snapshot session stays.
    await act(async () => {
      window.dispatchEvent(new Event("online"));
    });
    expect(isSessionFromSnapshot()).toBe(true);

    let refreshBody: unknown = null;
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, async ({ request }) => {
        refreshBody = await request.json();
        return HttpResponse.json({ access_token: "back", refresh_token: "r-2" });
      }),
      http.get(`${DESKTOP_API}/auth/me`, () => HttpResponse.json(meAnswer)),
    );
    await act(async () => {
      window.dispatchEvent(new Event("focus"));
    });
    await waitFor(() => expect(useAuthStore.getState().accessToken).toBe("back"));
    expect(refreshBody).toEqual({ refresh_token: "r-1" });
    expect(isSessionFromSnapshot()).toBe(false);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
  });

  it("keeps the snapshot current inside the desktop program only", async () => {
    server.use(http.post(/\/auth\/refresh$/, () => HttpResponse.json({}, { status: 401 })));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    act(() => signIn(alice, 1));
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).toBeNull();
  });

  it("saves the snapshot on each session change with a user and a company", async () => {
    enterDesktop();
    server.use(http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({}, { status: 401 })));
    mountSession();
    await waitFor(() => expect(useAuthStore.getState().isHydrated).toBe(true));
    act(() => signIn(alice, 1));
    act(() => useAuthStore.getState().setSelectedCompany(2));
    expect(loadSessionSnapshot()).toEqual({ user: alice, companies: [firmaA, firmaB], selectedCompanyId: 2, savedAt: expect.any(Number) });
  });

  it("registers a push token the shell announces, once per new token", async () => {
    const shell = enterDesktop();
    signIn();
    const registered: unknown[] = [];
    server.use(
      http.post(`${DESKTOP_API}/auth/push/register`, async ({ request }) => {
        registered.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    mountSession();
    await waitFor(() => expect(shell.listenerCount("push-token")).toBe(1));
    shell.emit("push-token", { token: "p1", platform: "android" });
    shell.emit("push-token", { token: "p1", platform: "android" });
    window.__lomReceivePushToken?.("", "p2");
    await waitFor(() => expect(registered).toHaveLength(2));
    expect(registered).toEqual([
      { platform: "android", token: "p1" },
      { platform: "ios", token: "p2" },
    ]);
  });
});

describe("company switch and sign-out", () => {
  it("switches to the company's token and selection", async () => {
    signIn(alice, 1);
    server.use(http.post(`${BROWSER_API}/auth/select-company`, () => HttpResponse.json({ access_token: "for-2" })));
    await switchCompany(2);
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "for-2", selectedCompanyId: 2 });
  });

  it("leaves the session unchanged when the switch fails", async () => {
    signIn(alice, 1);
    server.use(http.post(`${BROWSER_API}/auth/select-company`, () => HttpResponse.json({ detail: "Fără acces" }, { status: 403 })));
    await expect(switchCompany(2)).rejects.toMatchObject({ detail: "Fără acces" });
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "tok-1", selectedCompanyId: 1 });
  });

  it("signs out with the token still on the service call, then clears the store", async () => {
    signIn();
    let auth: string | null = null;
    server.use(
      http.post(`${BROWSER_API}/auth/logout`, ({ request }) => {
        auth = request.headers.get("authorization");
        return HttpResponse.error();
      }),
    );
    await signOut();
    expect(auth).toBe("Bearer tok-1");
    expect(useAuthStore.getState()).toMatchObject({ user: null, accessToken: null, isHydrated: true });
  });
});
