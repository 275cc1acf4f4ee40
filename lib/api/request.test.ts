import { http, HttpResponse, delay } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "@/lib/auth/store";
import { SESSION_SNAPSHOT_KEY } from "@/lib/auth/snapshot";
import { apiBaseFor } from "./api-base";
import { apiErrorFromResponse } from "./api-error";
import { configureApiAuth } from "./auth-hooks";
import { ApiError, apiClient, getApiBase, NATIVE_REFRESH_KEY, refreshAccessToken } from "./client";
import {
  BROWSER_API,
  DESKTOP_API,
  enterDesktop,
  resetWorld,
  signIn,
  startTestService,
} from "./testing";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
});

function captureRequests(url: string, answer: () => Response = () => HttpResponse.json({ ok: true })) {
  const seen: Request[] = [];
  server.use(
    http.all(url, ({ request }) => {
      seen.push(request.clone());
      return answer();
    }),
  );
  return seen;
}

describe("API base", () => {
  it.each([
    ["the desktop program on localhost", true, "http:", "localhost", "https://erp.test/api"],
    ["a browser on localhost", false, "http:", "localhost", "http://localhost:8000/api"],
    ["a browser on 127.0.0.1", false, "http:", "127.0.0.1", "http://127.0.0.1:8000/api"],
    ["a browser on 10.1.2.3", false, "http:", "10.1.2.3", "http://10.1.2.3:8000/api"],
    ["a browser on 172.16.0.9", false, "https:", "172.16.0.9", "https://172.16.0.9:8000/api"],
    ["a browser on 172.31.255.1", false, "http:", "172.31.255.1", "http://172.31.255.1:8000/api"],
    ["a browser on 192.168.1.20", false, "http:", "192.168.1.20", "http://192.168.1.20:8000/api"],
    ["a browser on 172.32.0.1 (public)", false, "http:", "172.32.0.1", "https://erp.test/api"],
    ["a browser on 192.169.0.1 (public)", false, "http:", "192.169.0.1", "https://erp.test/api"],
    ["a browser on the public site", false, "https:", "app.lom.ro", "https://erp.test/api"],
  ])("%s", (_label, desktop, protocol, hostname, expected) => {
    expect(apiBaseFor(desktop, { protocol, hostname }, "https://erp.test")).toBe(expected);
  });

  it("uses the service inside the desktop program even though the page is on localhost", () => {
    expect(getApiBase()).toBe(BROWSER_API);
    enterDesktop();
    expect(getApiBase()).toBe(DESKTOP_API);
  });
});

describe("request headers", () => {
  it("sends JSON headers, the desktop client type, the bearer token and cookies", async () => {
    enterDesktop();
    signIn();
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    const seen = captureRequests(`${DESKTOP_API}/clienti`);
    await apiClient.post("/clienti", { name: "Acme" }, { headers: { "X-Extra": "1" } });
    const headers = seen[0].headers;
    expect(headers.get("accept")).toBe("application/json");
    expect(headers.get("x-client-type")).toBe("desktop");
    expect(headers.get("content-type")).toBe("application/json");
    expect(headers.get("authorization")).toBe("Bearer tok-1");
    expect(headers.get("x-extra")).toBe("1");
    expect(await seen[0].json()).toEqual({ name: "Acme" });
    expect(fetchSpy.mock.calls[0][1]?.credentials).toBe("include");
  });

  it("leaves out the desktop client type in a browser and the content type without a body", async () => {
    signIn();
    const seen = captureRequests(`${BROWSER_API}/clienti`);
    await apiClient.get("/clienti");
    expect(seen[0].headers.get("x-client-type")).toBeNull();
    expect(seen[0].headers.get("content-type")).toBeNull();
    expect(seen[0].headers.get("authorization")).toBe("Bearer tok-1");
  });

  it("lets the caller change credentials", async () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    captureRequests(`${BROWSER_API}/x`);
    await apiClient.get("/x", { credentials: "omit" });
    expect(fetchSpy.mock.calls[0][1]?.credentials).toBe("omit");
  });

  it("never puts the session's token on a skipAuth call, but keeps the caller's own", async () => {
    signIn();
    const seen = captureRequests(`${BROWSER_API}/auth/push/unregister`);
    await apiClient.post("/auth/push/unregister", { token: "p" }, { skipAuth: true });
    await apiClient.post("/auth/push/unregister", { token: "p" }, { skipAuth: true, headers: { Authorization: "Bearer mine" } });
    expect(seen[0].headers.get("authorization")).toBeNull();
    expect(seen[1].headers.get("authorization")).toBe("Bearer mine");
  });

  it("sends form data with the browser's multipart type, not a JSON one", async () => {
    signIn();
    const seen = captureRequests(`${BROWSER_API}/uploads`);
    const form = new FormData();
    form.append("category", "logo");
    await apiClient.post("/uploads", form);
    expect(seen[0].headers.get("content-type")).toMatch(/^multipart\/form-data; boundary=/);
    expect((await seen[0].formData()).get("category")).toBe("logo");
  });
});

describe("answers", () => {
  it("answers JSON, text, and nothing for 204", async () => {
    server.use(
      http.get(`${BROWSER_API}/json`, () => HttpResponse.json({ a: 1 })),
      http.get(`${BROWSER_API}/text`, () => HttpResponse.text("<p>hi</p>")),
      http.delete(`${BROWSER_API}/gone`, () => new HttpResponse(null, { status: 204 })),
    );
    await expect(apiClient.get("/json")).resolves.toEqual({ a: 1 });
    await expect(apiClient.get("/text")).resolves.toBe("<p>hi</p>");
    await expect(apiClient.delete("/gone")).resolves.toBeUndefined();
  });

  it.each([
    ["detail and code from the body", () => HttpResponse.json({ detail: "CUI invalid", code: "cui_invalid" }, { status: 422 }), 422, "cui_invalid", "CUI invalid"],
    ["the status text without a JSON detail", () => new HttpResponse("oops", { status: 409, statusText: "Conflict" }), 409, "error", "Conflict"],
    ["validation lists as their messages", () => HttpResponse.json({ detail: [{ msg: "câmp obligatoriu" }, { msg: "prea lung" }] }, { status: 422 }), 422, "error", "câmp obligatoriu; prea lung"],
  ])("builds ApiError with %s", async (_label, answer, status, code, detail) => {
    server.use(http.get(`${BROWSER_API}/bad`, answer));
    const error = await apiClient.get("/bad").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status, code, detail, message: detail, name: "ApiError" });
  });

  it("falls back to HTTP + status when the answer has neither JSON nor a status text", async () => {
    const error = await apiErrorFromResponse(new Response("<html>", { status: 502 }));
    expect(error).toMatchObject({ status: 502, code: "error", detail: "HTTP 502", message: "HTTP 502" });
    expect(new ApiError(500)).toMatchObject({ code: "error", detail: "HTTP 500", message: "HTTP 500" });
  });

  it("uses the body's code as the message and detail when the answer has no detail and no status text", async () => {
    const error = await apiErrorFromResponse(Response.json({ code: "email_taken" }, { status: 409 }));
    expect(error).toMatchObject({ status: 409, code: "email_taken", detail: "email_taken", message: "email_taken" });
  });

  it("lets a network failure outside offline mode reach the caller as it is", async () => {
    server.use(http.get(`${BROWSER_API}/down`, () => HttpResponse.error()));
    const error = await apiClient.get("/down").catch((e: unknown) => e);
    expect(error).not.toBeInstanceOf(ApiError);
    expect(error).toBeInstanceOf(TypeError);
  });
});

describe("token renewal", () => {
  it("renews once for three calls that get 401 together, and repeats each call once", async () => {
    enterDesktop();
    signIn(undefined, undefined, "old");
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    let refreshes = 0;
    const refreshBodies: unknown[] = [];
    const calls: Record<string, string[]> = {};
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, async ({ request }) => {
        refreshes += 1;
        refreshBodies.push(await request.json());
        await delay(20);
        return HttpResponse.json({ access_token: "new", refresh_token: "r-2" });
      }),
      http.get(`${DESKTOP_API}/items/:n`, ({ request, params }) => {
        const auth = request.headers.get("authorization") ?? "";
        (calls[String(params.n)] ??= []).push(auth);
        return auth === "Bearer new" ? HttpResponse.json({ n: params.n }) : HttpResponse.json({}, { status: 401 });
      }),
    );
    const answers = await Promise.all(["1", "2", "3"].map((n) => apiClient.get(`/items/${n}`)));
    expect(answers).toEqual([{ n: "1" }, { n: "2" }, { n: "3" }]);
    expect(refreshes).toBe(1);
    expect(refreshBodies).toEqual([{ refresh_token: "r-1" }]);
    expect(calls).toEqual({
      "1": ["Bearer old", "Bearer new"],
      "2": ["Bearer old", "Bearer new"],
      "3": ["Bearer old", "Bearer new"],
    });
    expect(useAuthStore.getState().accessToken).toBe("new");
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
  });

  it("sends an empty refresh body in a browser, relying on the cookie", async () => {
    signIn(undefined, undefined, "old");
    const bodies: unknown[] = [];
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json({ access_token: "new" });
      }),
      http.get(`${BROWSER_API}/x`, ({ request }) =>
        request.headers.get("authorization") === "Bearer new" ? HttpResponse.json(1) : HttpResponse.json({}, { status: 401 }),
      ),
    );
    await expect(apiClient.get("/x")).resolves.toBe(1);
    expect(bodies).toEqual([{}]);
  });

  it("fails a 401 at once when no token is held (session from the snapshot), without renewal or sign-out", async () => {
    signIn(undefined, undefined, null);
    const onLogout = vi.fn();
    configureApiAuth({ getAccessToken: () => null, onLogout });
    let refreshes = 0;
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => {
        refreshes += 1;
        return HttpResponse.json({ access_token: "x" });
      }),
      http.get(`${BROWSER_API}/x`, () => HttpResponse.json({ detail: "Neautentificat" }, { status: 401 })),
    );
    await expect(apiClient.get("/x")).rejects.toMatchObject({ status: 401, detail: "Neautentificat" });
    expect(refreshes).toBe(0);
    expect(onLogout).not.toHaveBeenCalled();
  });

  it("never renews for a skipAuth call or for /auth/refresh itself", async () => {
    signIn();
    let refreshes = 0;
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => {
        refreshes += 1;
        return HttpResponse.json({}, { status: 401 });
      }),
      http.post(`${BROWSER_API}/auth/login`, () => HttpResponse.json({ detail: "Parolă greșită" }, { status: 401 })),
    );
    await expect(apiClient.post("/auth/login", {}, { skipAuth: true })).rejects.toMatchObject({ status: 401 });
    await expect(apiClient.post("/auth/refresh", {})).rejects.toMatchObject({ status: 401 });
    expect(refreshes).toBe(1);
  });

  it("fails a repeated call that gets 401 again without a second renewal", async () => {
    signIn();
    let refreshes = 0;
    let hits = 0;
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => {
        refreshes += 1;
        return HttpResponse.json({ access_token: "new" });
      }),
      http.get(`${BROWSER_API}/x`, () => {
        hits += 1;
        return HttpResponse.json({ detail: "revocat" }, { status: 401 });
      }),
    );
    await expect(apiClient.get("/x")).rejects.toMatchObject({ status: 401, detail: "revocat" });
    expect(refreshes).toBe(1);
    expect(hits).toBe(2);
  });

  it("ends the session when the service refuses the renewal", async () => {
    enterDesktop();
    signIn();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify({ user: { id: 7 }, companies: [], selectedCompanyId: 1 }));
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({ detail: "expirat" }, { status: 401 })),
      http.get(`${DESKTOP_API}/x`, () => HttpResponse.json({ detail: "Token expirat" }, { status: 401 })),
    );
    await expect(apiClient.get("/x")).rejects.toMatchObject({ status: 401, detail: "Token expirat" });
    expect(useAuthStore.getState()).toMatchObject({ user: null, accessToken: null, isHydrated: true });
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBeNull();
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).toBeNull();
  });

  it("keeps the session, the refresh token and the snapshot when the renewal cannot reach the service", async () => {
    enterDesktop();
    signIn();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify({ user: { id: 7 }, companies: [], selectedCompanyId: 1 }));
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.error()),
      http.get(`${DESKTOP_API}/x`, () => HttpResponse.json({}, { status: 401 })),
    );
    const error = await apiClient.get("/x").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TypeError);
    expect(useAuthStore.getState().user).not.toBeNull();
    expect(useAuthStore.getState().accessToken).toBe("tok-1");
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).not.toBeNull();
  });

  it.each([
    ["401 (the token refused)", () => HttpResponse.json({ detail: "expirat", code: "invalid_refresh" }, { status: 401 }), true],
    ["400 (a token the service does not know)", () => HttpResponse.json({ detail: "Token invalid." }, { status: 400 }), true],
    ["403 (revoked from another device)", () => HttpResponse.json({ detail: "Sesiune revocată." }, { status: 403 }), true],
    ["429 too many requests", () => HttpResponse.json({ detail: "Prea multe cereri." }, { status: 429 }), false],
    ["503 in maintenance", () => HttpResponse.json({ detail: "mentenanță" }, { status: 503 }), false],
    ["500", () => new HttpResponse(null, { status: 500 }), false],
    ["502 from a gateway", () => new HttpResponse("<html>Bad Gateway</html>", { status: 502, headers: { "Content-Type": "text/html" } }), false],
    ["504 gateway timeout", () => new HttpResponse(null, { status: 504 }), false],
    ["408 request timeout", () => new HttpResponse(null, { status: 408 }), false],
    ["no network", () => HttpResponse.error(), false],
    ["200 without a token", () => HttpResponse.json({}), false],
  ] as const)("a renewal answered %s signs out: %s", async (_label, answer, signsOut) => {
    enterDesktop();
    signIn();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    localStorage.setItem(SESSION_SNAPSHOT_KEY, JSON.stringify({ user: { id: 7 }, companies: [], selectedCompanyId: 1 }));
    let refreshes = 0;
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => {
        refreshes += 1;
        return answer();
      }),
      http.get(`${DESKTOP_API}/x`, () => HttpResponse.json({}, { status: 401 })),
    );
    await expect(apiClient.get("/x")).rejects.toBeDefined();
    if (signsOut) {
      expect(useAuthStore.getState()).toMatchObject({ user: null, accessToken: null });
      expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBeNull();
      expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).toBeNull();
      return;
    }
    expect(useAuthStore.getState()).toMatchObject({ user: { id: 7 }, accessToken: "tok-1" });
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    expect(localStorage.getItem(SESSION_SNAPSHOT_KEY)).not.toBeNull();
    // Tried again at the next refused call.
    await expect(apiClient.get("/x")).rejects.toBeDefined();
    expect(refreshes).toBe(2);
  });

  it("shows the desktop window the renewal under way until its rotated token is kept, whatever its end", async () => {
    const pending = () => (window as unknown as { __LOM_SESSION_RENEWAL__?: Promise<void> }).__LOM_SESSION_RENEWAL__;
    enterDesktop();
    signIn();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r-1");
    let answer: () => Response = () => HttpResponse.json({ access_token: "tok-2", refresh_token: "r-2" });
    // Each renewal waits at the service until let go, once it has arrived there.
    const held: Array<() => void> = [];
    let arrived: () => void = () => undefined;
    const arrival = () => new Promise<void>((resolve) => (arrived = resolve));
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, async () => {
        await new Promise<void>((resolve) => {
          held.push(resolve);
          arrived();
        });
        return answer();
      }),
    );
    let there = arrival();
    const renewed = refreshAccessToken();
    await there;
    // Shown once it is sent.
    const shown = pending();
    expect(shown).toBeInstanceOf(Promise);
    // Until the service answers, the spent token is all this page holds.
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-1");
    held.shift()?.();
    await shown;
    // Settled only once the rotated token is kept; then nothing is under way.
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
    await expect(renewed).resolves.toBe(true);
    expect(pending()).toBeUndefined();
    // A failed renewal settles it too, and never rejects the window's wait.
    answer = () => new HttpResponse(null, { status: 503 });
    there = arrival();
    const failed = refreshAccessToken();
    await there;
    const failing = pending();
    held.shift()?.();
    await expect(failing).resolves.toBeUndefined();
    await expect(failed).resolves.toBe(false);
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-2");
  });

  it.each([
    ["inside the desktop program, the window's earlier pages' starts count", true],
    ["in a browser, each page keeps its own pace", false],
  ])("paces the renewals %s", async (_label, desktop) => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      if (desktop) enterDesktop();
      signIn();
      // A minute's share started by earlier pages of this window, 30 s ago (and one the clock cannot place).
      const now = Date.now();
      sessionStorage.setItem("lomerp_renewal_starts", JSON.stringify([...Array(6).fill(now - 30_000), now + 3_600_000]));
      let refreshes = 0;
      server.use(
        http.post(`${desktop ? DESKTOP_API : BROWSER_API}/auth/refresh`, () => {
          refreshes += 1;
          return HttpResponse.json({ access_token: "t2", refresh_token: "r-2" });
        }),
      );
      const renewed = refreshAccessToken();
      await vi.advanceTimersByTimeAsync(29_000);
      expect(refreshes).toBe(desktop ? 0 : 1);
      // Waiting for its turn, nothing is under way that a page load could lose.
      expect((window as unknown as Record<string, unknown>).__LOM_SESSION_RENEWAL__).toBeUndefined();
      await vi.advanceTimersByTimeAsync(1_000);
      await expect(renewed).resolves.toBe(true);
      expect(refreshes).toBe(1);
      // This page's start is there for the next page of the window, beside those of its last minute.
      const kept = JSON.parse(sessionStorage.getItem("lomerp_renewal_starts") ?? "[]") as number[];
      if (desktop) {
        expect(kept).toHaveLength(7);
        expect(kept.filter((at) => at > Date.now())).toEqual([]);
      } else {
        expect(kept).toEqual([...Array(6).fill(now - 30_000), now + 3_600_000]);
      }
    } finally {
      vi.useRealTimers();
      sessionStorage.clear();
    }
  });

  it("shows no renewal to a browser window", async () => {
    signIn();
    server.use(http.post(`${BROWSER_API}/auth/refresh`, () => HttpResponse.json({ access_token: "t1" })));
    const renewed = refreshAccessToken();
    expect((window as unknown as Record<string, unknown>).__LOM_SESSION_RENEWAL__).toBeUndefined();
    await expect(renewed).resolves.toBe(true);
  });

  it("starts a new renewal for a later 401 once the first one has finished", async () => {
    signIn();
    let refreshes = 0;
    server.use(
      http.post(`${BROWSER_API}/auth/refresh`, () => {
        refreshes += 1;
        return HttpResponse.json({ access_token: `t${refreshes}` });
      }),
      http.get(`${BROWSER_API}/x`, ({ request }) =>
        request.headers.get("authorization") === `Bearer t${refreshes}` && refreshes > 0
          ? HttpResponse.json(refreshes)
          : HttpResponse.json({}, { status: 401 }),
      ),
    );
    await expect(apiClient.get("/x")).resolves.toBe(1);
    useAuthStore.getState().setAccessToken("stale");
    await expect(apiClient.get("/x")).resolves.toBe(2);
  });
});
