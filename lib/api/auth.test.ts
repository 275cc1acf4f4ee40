import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { SESSION_SNAPSHOT_KEY } from "@/lib/auth/snapshot";
import { authApi, NATIVE_REFRESH_KEY, notificationsApi, presenceApi, requiresTwoFactor, searchApi } from "./index";
import { countOutbox } from "@/lib/offline/outbox";
import { UnsentWriteError } from "@/lib/offline/queueable";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "./testing";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
});

describe("sign-in calls", () => {
  it("keeps the refresh token the service returns inside the desktop program", async () => {
    enterDesktop();
    let headers: Headers | null = null;
    server.use(
      http.post(`${DESKTOP_API}/auth/login`, ({ request }) => {
        headers = request.headers;
        return HttpResponse.json({ access_token: "a", refresh_token: "r-9", user: { id: 1 }, companies: [] });
      }),
    );
    await authApi.login({ email: "a@b.ro", password: "p" });
    expect(localStorage.getItem(NATIVE_REFRESH_KEY)).toBe("r-9");
    expect(headers!.get("x-client-type")).toBe("desktop");
    expect(headers!.get("authorization")).toBeNull();
  });

  it("tells a two-factor answer from a full one", () => {
    expect(requiresTwoFactor({ requires_2fa: true, challenge_token: "c" })).toBe(true);
    expect(requiresTwoFactor({ access_token: "a" })).toBe(false);
    expect(requiresTwoFactor(null)).toBe(false);
  });

  it("leaves empty optional texts out of a registration", async () => {
    let body: unknown = null;
    server.use(
      http.post(`${BROWSER_API}/auth/register`, async ({ request }) => {
        body = await request.json();
        return HttpResponse.json({});
      }),
    );
    await authApi.register({ email: "a@b.ro", password: "x".repeat(12), full_name: "A B", phone: "", company_name: "F", company_cui: "1", company_city: "" });
    expect(body).toEqual({ email: "a@b.ro", password: "x".repeat(12), full_name: "A B", company_name: "F", company_cui: "1" });
  });

  it("signs out locally first, then tells the service with the token still attached, ignoring its failure", async () => {
    enterDesktop();
    signIn();
    localStorage.setItem(NATIVE_REFRESH_KEY, "r");
    localStorage.setItem(SESSION_SNAPSHOT_KEY, "{}");
    let seen: { auth: string | null; refresh: string | null; snapshot: string | null } | null = null;
    server.use(
      http.post(`${DESKTOP_API}/auth/logout`, ({ request }) => {
        seen = {
          auth: request.headers.get("authorization"),
          refresh: localStorage.getItem(NATIVE_REFRESH_KEY),
          snapshot: localStorage.getItem(SESSION_SNAPSHOT_KEY),
        };
        return HttpResponse.json({ detail: "x" }, { status: 500 });
      }),
    );
    await expect(authApi.logout()).resolves.toBeUndefined();
    expect(seen).toEqual({ auth: "Bearer tok-1", refresh: null, snapshot: null });
  });

  it("unregisters a push token with the given access token as its own bearer", async () => {
    signIn(undefined, undefined, "session-token");
    let auth: string | null = null;
    server.use(
      http.post(`${BROWSER_API}/auth/push/unregister`, ({ request }) => {
        auth = request.headers.get("authorization");
        return HttpResponse.json({});
      }),
    );
    await authApi.pushUnregister("push-1", "given-token");
    expect(auth).toBe("Bearer given-token");
  });
});

describe("foundation API objects", () => {
  it("encodes the search text into one parameter", async () => {
    let q: string | null = null;
    server.use(
      http.get(`${BROWSER_API}/search`, ({ request }) => {
        q = new URL(request.url).searchParams.get("q");
        return HttpResponse.json([]);
      }),
    );
    await searchApi.search("A&B=c");
    expect(q).toBe("A&B=c");
  });

  it("asks the notification feed with its defaults", async () => {
    let url = "";
    server.use(
      http.get(`${BROWSER_API}/notificari/feed`, ({ request }) => {
        url = request.url;
        return HttpResponse.json([]);
      }),
    );
    await notificationsApi.feed();
    expect(url).toBe(`${BROWSER_API}/notificari/feed?unread_only=false&limit=30`);
  });

  it("never keeps a presence ping in the offline outbox", async () => {
    enterDesktop();
    signIn();
    setOfflineMode(true);
    setBrowserOnline(false);
    server.use(http.post(`${DESKTOP_API}/stats/ping`, () => HttpResponse.error()));
    await expect(presenceApi.ping({ vid: "v", path: "/", nav: true, label: "", company_id: "" })).rejects.toBeInstanceOf(UnsentWriteError);
    expect(await countOutbox()).toBe(0);
  });
});
