// A session that started without the service (from the snapshot, or waiting with no
// connection) comes back by itself once the service answers: on a call's 401, on the timer,
// and never twice at once; a refusal of the renewal still ends it.
import { act, render, screen } from "@testing-library/react";
import { notifyManager, useQuery } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "@/lib/api/client";
import { RENEWALS_PER_MINUTE } from "@/lib/api/request";
import { NATIVE_REFRESH_KEY } from "@/lib/api/native-refresh-token";
import { alice, BROWSER_API, DESKTOP_API, enterDesktop, firmaA, firmaB, resetWorld, setOfflineMode, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { QueryProvider } from "@/lib/query/QueryProvider";
import { startOutboxReplay } from "@/lib/query/replay-on-reconnect";
import { ApiAuthBridge } from "./ApiAuthBridge";
import { AuthBootstrap } from "./AuthBootstrap";
import { FIRST_TRY_MS, isRestorationWaiting, isSessionFromSnapshot, MAX_TRY_MS, resetRestoreState } from "./restore-session";
import { signOut } from "./session-actions";
import { SESSION_HINT_KEY } from "./session-hint";
import { loadSessionSnapshot, saveSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

vi.mock("next/navigation", () => ({ usePathname: () => "/dashboard/" }));

const server = startTestService();
const meAnswer = { user: alice, companies: [firmaA, firmaB], selected_company_id: 1 };

let stopReplay: () => void = () => undefined;

beforeEach(async () => {
  await resetWorld();
  resetRestoreState();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});
afterEach(() => {
  stopReplay();
  stopReplay = () => undefined;
  resetRestoreState();
  notifyManager.setScheduler((cb) => setTimeout(cb, 0));
  vi.useRealTimers();
});

// With the page's timers faked, wait by turns of the event loop, not by time.
async function until(check: () => boolean | Promise<boolean>, what: string): Promise<void> {
  for (let i = 0; i < 1000; i++) {
    if (await check()) return;
    await act(async () => {
      await new Promise((r) => setImmediate(r));
    });
  }
  throw new Error(`never: ${what}`);
}
async function turns(n = 100): Promise<void> {
  for (let i = 0; i < n; i++) {
    await act(async () => {
      await new Promise((r) => setImmediate(r));
    });
  }
}
async function elapse(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
  await turns();
}

/** A renewal the test answers: `answer` until it is changed; counts the tries and can hold one open. */
function renewal(api: string, first: () => Response | Promise<Response>) {
  const state = { answer: first, tries: 0, hold: null as Promise<void> | null };
  server.use(
    http.post(`${api}/auth/refresh`, async () => {
      state.tries += 1;
      if (state.hold) await state.hold;
      return state.answer();
    }),
    http.get(`${api}/auth/me`, ({ request }) =>
      request.headers.get("authorization") === "Bearer back" ? HttpResponse.json(meAnswer) : HttpResponse.json({ detail: "Autentificare necesară." }, { status: 401 }),
    ),
  );
  return state;
}

const renewed = () => HttpResponse.json({ access_token: "back", refresh_token: "r-2" });
const maintenance = () => HttpResponse.json({ detail: "Serviciu în mentenanță." }, { status: 503 });

/** A read of the service that needs the token; what a page of the session asks for. */
function serviceRead(api: string, path = "/x") {
  const seen: Array<string | null> = [];
  server.use(
    http.get(`${api}${path}`, ({ request }) => {
      const auth = request.headers.get("authorization");
      seen.push(auth);
      return auth === "Bearer back" ? HttpResponse.json({ ok: true }) : HttpResponse.json({ detail: "Autentificare necesară." }, { status: 401 });
    }),
  );
  return seen;
}

function mountSession(children?: React.ReactNode) {
  return render(
    <ApiAuthBridge>
      <AuthBootstrap>{children}</AuthBootstrap>
    </ApiAuthBridge>,
  );
}

/** The program restarted while the renewal answers 503: it runs from the snapshot. */
async function startFromSnapshot(children?: React.ReactNode) {
  enterDesktop();
  saveSessionSnapshot({ user: alice, companies: [firmaA, firmaB], selectedCompanyId: 1, savedAt: 1_797_000_000_000 });
  localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
  const refresh = renewal(DESKTOP_API, maintenance);
  mountSession(children);
  await until(() => isSessionFromSnapshot(), "the session to start from the snapshot");
  expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: null, isHydrated: true });
  return refresh;
}

describe("a call's 401 while the session runs from the snapshot", () => {
  it("renews the session once the service answers, repeats the call with the token and signs nobody out", async () => {
    const refresh = await startFromSnapshot();
    const seen = serviceRead(DESKTOP_API);
    refresh.answer = renewed;
    await expect(apiClient.get("/x")).resolves.toEqual({ ok: true });
    expect(seen).toEqual([null, "Bearer back"]);
    expect(refresh.tries).toBe(2);
    expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: "back" });
    expect(isRestorationWaiting()).toBe(false);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
  });

  it("while the service still fails, keeps the session and fails the call with the service's reason, not the 401", async () => {
    const refresh = await startFromSnapshot();
    serviceRead(DESKTOP_API);
    await expect(apiClient.get("/x")).rejects.toMatchObject({ status: 503, detail: "Serviciu în mentenanță." });
    expect(refresh.tries).toBe(2);
    expect(isSessionFromSnapshot()).toBe(true);
    expect(loadSessionSnapshot()?.user).toEqual(alice);
  });

  it("renews once for reads that get 401 together, and each is repeated", async () => {
    const refresh = await startFromSnapshot();
    serviceRead(DESKTOP_API, "/a");
    serviceRead(DESKTOP_API, "/b");
    serviceRead(DESKTOP_API, "/c");
    refresh.answer = renewed;
    await expect(Promise.all(["/a", "/b", "/c"].map((p) => apiClient.get(p)))).resolves.toEqual([{ ok: true }, { ok: true }, { ok: true }]);
    expect(refresh.tries).toBe(2);
  });

  it("with device storage on, keeps a write made meanwhile in the outbox and sends it once the session is back", async () => {
    setOfflineMode(true);
    const refresh = await startFromSnapshot();
    stopReplay = startOutboxReplay();
    const written: unknown[] = [];
    server.use(
      http.put(`${DESKTOP_API}/contracte/5`, async ({ request }) => {
        if (request.headers.get("authorization") !== "Bearer back") return HttpResponse.json({ detail: "Autentificare necesară." }, { status: 401 });
        written.push(await request.json());
        return HttpResponse.json({ id: 5 });
      }),
    );
    const answer = await apiClient.put("/contracte/5", { title: "Text scris" });
    expect(answer).toMatchObject({ __offlineQueued: true });
    expect(await countOutbox()).toBe(1);

    refresh.answer = renewed;
    act(() => window.dispatchEvent(new Event("online")));
    await until(async () => (await countOutbox()) === 0, "the outbox to go out");
    expect(written).toEqual([{ title: "Text scris" }]);
    expect(useAuthStore.getState().user).toEqual(alice);
  });
});

describe("the timer while the session waits for the service", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

  it("tries again after a growing wait, capped at a minute, and stops once renewed", async () => {
    const refresh = await startFromSnapshot();
    expect(refresh.tries).toBe(1);
    const waits = [FIRST_TRY_MS, 6_000, 12_000, 24_000, 48_000, MAX_TRY_MS, MAX_TRY_MS];
    for (const [n, wait] of waits.entries()) {
      await elapse(wait - 1);
      expect(refresh.tries, `before try ${n + 2}`).toBe(n + 1);
      await elapse(1);
      expect(refresh.tries, `try ${n + 2}`).toBe(n + 2);
    }
    expect(isSessionFromSnapshot()).toBe(true);

    refresh.answer = renewed;
    await elapse(MAX_TRY_MS);
    expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: "back" });
    const tries = refresh.tries;
    await elapse(MAX_TRY_MS * 3);
    expect(refresh.tries).toBe(tries);
  });

  it("sends no second renewal while one runs, however long it takes", async () => {
    const refresh = await startFromSnapshot();
    let release = () => undefined as void;
    refresh.hold = new Promise<void>((r) => (release = r));
    await elapse(FIRST_TRY_MS);
    expect(refresh.tries).toBe(2);
    // The renewal hangs: a call's 401 joins it and the timer does not start another.
    serviceRead(DESKTOP_API);
    const call = apiClient.get("/x");
    await elapse(MAX_TRY_MS * 2);
    expect(refresh.tries).toBe(2);

    refresh.hold = null;
    refresh.answer = renewed;
    release();
    await expect(call).resolves.toEqual({ ok: true });
    expect(refresh.tries).toBe(2);
  });

  it("stops once the user signs out meanwhile, and the session's line goes with it", async () => {
    const refresh = await startFromSnapshot();
    server.use(http.post(`${DESKTOP_API}/auth/logout`, () => new HttpResponse(null, { status: 204 })));
    await act(() => signOut());
    expect(isRestorationWaiting()).toBe(false);
    await elapse(MAX_TRY_MS * 3);
    expect(refresh.tries).toBe(1);
  });

  it("tries nothing while the page is hidden, and again once it shows", async () => {
    const refresh = await startFromSnapshot();
    const hidden = vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    await elapse(MAX_TRY_MS * 3);
    expect(refresh.tries).toBe(1);
    hidden.mockReturnValue("visible");
    refresh.answer = renewed;
    act(() => document.dispatchEvent(new Event("visibilitychange")));
    await until(() => useAuthStore.getState().accessToken === "back", "the session to be renewed");
    expect(refresh.tries).toBe(2);
  });

  it("brings a browser waiting with no connection back by itself", async () => {
    localStorage.setItem(SESSION_HINT_KEY, "1");
    const refresh = renewal(BROWSER_API, maintenance);
    mountSession();
    await until(() => isRestorationWaiting(), "the no-connection state");
    refresh.answer = renewed;
    await elapse(FIRST_TRY_MS);
    expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: "back", isHydrated: true });
    expect(isRestorationWaiting()).toBe(false);
  });

  /** A renewal answer the service (or the network between) may give once it answers again. */
  const answers: Array<[label: string, signsOut: boolean, answer: () => Response]> = [
    ["400 (a token it does not know)", true, () => HttpResponse.json({ detail: "Token invalid." }, { status: 400 })],
    ["401 (expired)", true, () => HttpResponse.json({ detail: "Sesiune expirată.", code: "invalid_refresh" }, { status: 401 })],
    ["403 (revoked from another device)", true, () => HttpResponse.json({ detail: "Sesiune revocată." }, { status: 403 })],
    ["404 (no such session)", true, () => new HttpResponse(null, { status: 404 })],
    ["408 (request timeout)", false, () => new HttpResponse(null, { status: 408 })],
    ["429 (too many requests)", false, () => HttpResponse.json({ detail: "Prea multe cereri." }, { status: 429 })],
    ["500", false, () => new HttpResponse(null, { status: 500 })],
    ["502 from a gateway", false, () => new HttpResponse("<html>Bad Gateway</html>", { status: 502, headers: { "Content-Type": "text/html" } })],
    ["503 in maintenance", false, maintenance],
    ["no answer", false, () => HttpResponse.error()],
  ];

  it.each(answers)("a renewal answered %s signs out: %s", async (_label, signsOut, answer) => {
    const refresh = await startFromSnapshot();
    refresh.answer = answer;
    await elapse(FIRST_TRY_MS);
    expect(refresh.tries).toBe(2);
    if (signsOut) {
      expect(useAuthStore.getState()).toMatchObject({ user: null, accessToken: null, isHydrated: true });
      expect(loadSessionSnapshot()).toBeNull();
      expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBeNull();
      expect(isRestorationWaiting()).toBe(false);
      // Nothing waits any more: the timer stops.
      await elapse(MAX_TRY_MS * 3);
      expect(refresh.tries).toBe(2);
      return;
    }
    expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: null, isHydrated: true });
    expect(loadSessionSnapshot()?.user).toEqual(alice);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    expect(isSessionFromSnapshot()).toBe(true);
    await elapse(6_000);
    expect(refresh.tries).toBe(3);
  });
});

describe("the pace of renewals while the service fails, whatever asks for them", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

  /** Focus, visibility and network events, and a call's 401, every 100 ms for `ms`. */
  async function storm(ms: number): Promise<void> {
    serviceRead(DESKTOP_API);
    for (let t = 0; t < ms; t += 100) {
      act(() => {
        window.dispatchEvent(new Event("focus"));
        window.dispatchEvent(new Event("online"));
        document.dispatchEvent(new Event("visibilitychange"));
      });
      void apiClient.get("/x").catch(() => undefined);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(100);
      });
    }
  }

  it.each([
    ["503 in maintenance", maintenance],
    ["no answer", () => HttpResponse.error()],
  ])("renews at most a few times a minute, one at a time: %s", { timeout: 60_000 }, async (_label, answer) => {
    const refresh = await startFromSnapshot();
    refresh.answer = answer;
    const before = refresh.tries;
    await storm(60_000);
    const inAMinute = refresh.tries - before;
    expect(inAMinute).toBeGreaterThanOrEqual(2);
    // A few a minute: the timer alone makes 5.
    expect(inAMinute).toBeLessThanOrEqual(6);
    // The session and its token are kept through it all.
    expect(useAuthStore.getState()).toMatchObject({ user: alice, accessToken: null });
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    // Still tried while it goes on, and renewed once the service is back.
    refresh.answer = renewed;
    await elapse(MAX_TRY_MS * 2);
    expect(useAuthStore.getState().accessToken).toBe("back");
  });

  it("lets a renewal asked for beyond the minute's share wait for its turn, every caller meanwhile sharing it", async () => {
    const refresh = await startFromSnapshot();
    // The minute's share goes on tries that fail.
    while (refresh.tries < RENEWALS_PER_MINUTE) {
      act(() => window.dispatchEvent(new Event("focus")));
      await turns();
    }
    refresh.answer = renewed;
    serviceRead(DESKTOP_API);
    const calls = [apiClient.get("/x"), apiClient.get("/x")];
    act(() => window.dispatchEvent(new Event("focus")));
    await turns();
    expect(refresh.tries).toBe(RENEWALS_PER_MINUTE);
    await elapse(60_000);
    await expect(Promise.all(calls)).resolves.toEqual([{ ok: true }, { ok: true }]);
    expect(refresh.tries).toBe(RENEWALS_PER_MINUTE + 1);
    expect(useAuthStore.getState().accessToken).toBe("back");
  });
});

describe("the query cache once the session is back", () => {
  // As the layout does: the page waits for the session.
  function Page() {
    const ready = useAuthStore((s) => s.isHydrated && s.user !== null);
    return ready ? <Reader /> : null;
  }
  function Reader() {
    const read = useQuery({ queryKey: ["x"], queryFn: () => apiClient.get<{ ok: boolean }>("/x"), retry: false });
    if (read.data) return <p>gata</p>;
    return <p>{read.isError ? "eșuat" : "se încarcă"}</p>;
  }

  it("asks the reads that failed meanwhile again, without a focus or a network change", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    // The query library tells the screen through a zero timeout; the clock is the test's here.
    notifyManager.setScheduler(queueMicrotask);
    const seen = serviceRead(DESKTOP_API);
    const refresh = await startFromSnapshot(
      <QueryProvider userId="7" companyId="1">
        <Page />
      </QueryProvider>,
    );
    await until(() => screen.queryByText("eșuat") !== null, "the read to fail");
    refresh.answer = renewed;
    await elapse(FIRST_TRY_MS);
    await until(() => screen.queryByText("gata") !== null, "the read to be asked again");
    expect(seen.at(-1)).toBe("Bearer back");
  });
});
