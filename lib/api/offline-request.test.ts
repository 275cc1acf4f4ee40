import { http, HttpResponse, delay } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { useAuthStore } from "@/lib/auth/store";
import { cachedGetKey, readCachedGet, writeCachedGet } from "@/lib/offline/cached-get";
import { GET_CACHE_STORE, openOfflineDb } from "@/lib/offline/db";
import { countOutbox, listOutboxFor } from "@/lib/offline/outbox";
import { UnsentWriteError } from "@/lib/offline/queueable";
import { runWrite } from "@/lib/offline/queued-write";
import { replayOutbox } from "@/lib/offline/replay";
import { ApiError, apiClient, OFFLINE_READ_DETAIL } from "./client";
import { companyLookupApi } from "./company-lookup";
import { insightsApi } from "./insights";
import { openBankingApi } from "./open-banking";
import { opportunitiesApi } from "./opportunities";
import { reminderSettingsApi } from "./reminders";
import { routeOptimizerApi } from "./route-optimizer";
import { smtpApi } from "./smtp";
import { stripeApi } from "./stripe";
import { orderIntakeApi } from "./transport-quotes";
import { tenantVignettesApi, tollsApi } from "./transport-taxes";
import { dispatchApi } from "./trips";
import { velmoraApi } from "./velmora";
import {
  alice,
  bob,
  DESKTOP_API,
  enterDesktop,
  resetWorld,
  setBrowserOnline,
  setOfflineMode,
  signIn,
  startTestService,
} from "./testing";

const server = startTestService();
const key = { userId: "7", companyId: "1" };

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
});

describe("offline reads", () => {
  it("keeps a copy of every JSON read and answers it when the browser is offline", async () => {
    server.use(http.get(`${DESKTOP_API}/clienti`, () => HttpResponse.json({ items: [{ id: 1 }], count: 1 })));
    await apiClient.get("/clienti?limit=25&offset=0");
    setBrowserOnline(false);
    await expect(apiClient.get("/clienti?limit=25&offset=0")).resolves.toEqual({ items: [{ id: 1 }], count: 1 });
  });

  it("answers from the copy when the network fails even though the browser reports itself online", async () => {
    await writeCachedGet("/facturi/5", { id: 5 }, key);
    server.use(http.get(`${DESKTOP_API}/facturi/5`, () => HttpResponse.error()));
    await expect(apiClient.get("/facturi/5")).resolves.toEqual({ id: 5 });
  });

  it("fails with the offline error when no copy is saved", async () => {
    setBrowserOnline(false);
    const error = await apiClient.get("/rapoarte").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 0, code: "offline", detail: OFFLINE_READ_DETAIL });
  });

  it("neither writes nor reads copies when store on device is off", async () => {
    setOfflineMode(false);
    server.use(http.get(`${DESKTOP_API}/clienti`, () => HttpResponse.json([1])));
    await apiClient.get("/clienti");
    setOfflineMode(true);
    expect(await readCachedGet("/clienti", key)).toBeNull();
    setOfflineMode(false);
    await writeCachedGet("/clienti", [2], key);
    setBrowserOnline(false);
    server.use(http.get(`${DESKTOP_API}/clienti`, () => HttpResponse.error()));
    await expect(apiClient.get("/clienti")).rejects.toBeInstanceOf(TypeError);
  });

  it("never answers an aborted read from the copy", async () => {
    await writeCachedGet("/clienti", [1], key);
    server.use(
      http.get(`${DESKTOP_API}/clienti`, async () => {
        await delay(50);
        return HttpResponse.json([2]);
      }),
    );
    const controller = new AbortController();
    const pending = apiClient.get("/clienti", { signal: controller.signal });
    controller.abort();
    const error = await pending.catch((e: unknown) => e);
    expect((error as Error).name).toBe("AbortError");
  });

  it("answers from the copy when a renewal cannot reach the service", async () => {
    await writeCachedGet("/facturi", [1], key);
    server.use(
      http.get(`${DESKTOP_API}/facturi`, () => HttpResponse.json({}, { status: 401 })),
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.error()),
    );
    await expect(apiClient.get("/facturi")).resolves.toEqual([1]);
    expect(useAuthStore.getState().user).not.toBeNull();
  });

  it("files the answer under the company of the moment the read started", async () => {
    server.use(
      http.get(`${DESKTOP_API}/facturi`, async () => {
        await delay(30);
        return HttpResponse.json({ company: "A" });
      }),
    );
    const pending = apiClient.get("/facturi");
    await delay(5);
    useAuthStore.getState().setSelectedCompany(2);
    await pending;
    expect(await readCachedGet("/facturi", { userId: "7", companyId: "2" })).toBeNull();
    expect(await readCachedGet("/facturi", key)).toEqual({ data: { company: "A" } });
  });

  it("never answers one user's copy to another user of the same company", async () => {
    await writeCachedGet("/salarii", { secret: "alice" }, key);
    signIn(bob, 1);
    setBrowserOnline(false);
    await expect(apiClient.get("/salarii")).rejects.toMatchObject({ code: "offline" });
    signIn(alice, 1);
    await expect(apiClient.get("/salarii")).resolves.toEqual({ secret: "alice" });
  });
});

describe("a settings write waiting in the outbox", () => {
  const stored = { portal: { enabled: true, portal_slug: "firma", display_name: "", welcome_message: "Bun venit" }, branding: { brand_color: "#4f46e5" }, invoicing: { series: "FCT" } };

  it("shows over the saved copy of its path, oldest first, so the next edit of the form carries the first", async () => {
    await writeCachedGet("/companies/current/settings", stored, key);
    setBrowserOnline(false);
    await apiClient.patch("/companies/current/settings", { portal: { ...stored.portal, display_name: "Nume nou" }, branding: stored.branding }, { showsOnRead: true });
    const reopened = await apiClient.get<typeof stored>("/companies/current/settings");
    expect(reopened).toEqual({ ...stored, portal: { ...stored.portal, display_name: "Nume nou" } });
    await apiClient.patch("/companies/current/settings", { portal: { ...reopened.portal, welcome_message: "Salut" } }, { showsOnRead: true });
    expect(await apiClient.get("/companies/current/settings")).toEqual({ ...stored, portal: { ...stored.portal, display_name: "Nume nou", welcome_message: "Salut" } });
    const queued = await listOutboxFor(key);
    expect(queued.map((entry) => entry.body)).toEqual([
      { portal: { ...stored.portal, display_name: "Nume nou" }, branding: stored.branding },
      { portal: { ...stored.portal, display_name: "Nume nou", welcome_message: "Salut" } },
    ]);
  });

  // A PATCH or PUT shows on its own path's read whether marked or not; a POST only when marked.
  it.each([
    ["a POST not marked as a settings object", "post", "/companies/current/settings", {}],
    ["a settings write to another path", "patch", "/notificari/memento", { showsOnRead: true }],
  ] as const)("leaves the copy as it is for %s", async (_case, method, path, options) => {
    await writeCachedGet("/companies/current/settings", stored, key);
    setBrowserOnline(false);
    await apiClient[method](path, { portal: { display_name: "Alt nume" } }, options);
    expect(await apiClient.get("/companies/current/settings")).toEqual(stored);
  });

  it("is shown by another user or company never", async () => {
    await writeCachedGet("/companies/current/settings", stored, key);
    setBrowserOnline(false);
    await apiClient.patch("/companies/current/settings", { portal: { display_name: "Nume nou" } }, { showsOnRead: true });
    signIn(bob);
    await writeCachedGet("/companies/current/settings", stored, { userId: String(bob.id), companyId: "1" });
    expect(await apiClient.get("/companies/current/settings")).toEqual(stored);
  });
});

describe("a queued write's delivery", () => {
  it("is told once the replay sent it, and never for a write the service took at once", async () => {
    setBrowserOnline(false);
    const sent = await runWrite(() => apiClient.patch("/clienti/5", { id: 5, name: "B" }));
    expect(sent.queued).toBe(true);
    let delivered = false;
    void sent.delivered.then(() => (delivered = true));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(delivered).toBe(false);
    setBrowserOnline(true);
    server.use(http.patch(`${DESKTOP_API}/clienti/5`, () => HttpResponse.json({ id: 5, name: "B" })));
    expect(await replayOutbox()).toEqual({ synced: 1, failed: 0 });
    await sent.delivered;
    expect(delivered).toBe(true);
    const direct = await runWrite(() => apiClient.patch("/clienti/5", { id: 5, name: "C" }));
    expect(direct.queued).toBe(false);
    await direct.delivered;
  });
});

describe("the cached-read walk", () => {
  async function store(path: string, data: unknown) {
    await writeCachedGet(path, data, key);
  }

  it("prefers a copy whose query holds limit=2000", async () => {
    await store("/clienti?limit=10", "ten");
    await store("/clienti?limit=2000&offset=0", "all");
    await store("/clienti?q=x", "search");
    expect(await readCachedGet("/clienti?limit=25&offset=0", key)).toEqual({ data: "all" });
  });

  it("otherwise answers the first copy of the path in key order, with or without a query", async () => {
    await store("/clienti?page=2", "page2");
    await store("/clienti", "bare");
    expect(await readCachedGet("/clienti?limit=25", key)).toEqual({ data: "bare" });
  });

  it("never uses a copy of a path that only shares a prefix", async () => {
    await store("/clienti-x", "other");
    await store("/clienti-x?limit=2000", "other-all");
    await store("/clienti/5", "one");
    expect(await readCachedGet("/clienti?limit=25", key)).toBeNull();
  });

  it("never reads another company's copy", async () => {
    await writeCachedGet("/clienti?limit=2000", "B", { userId: "7", companyId: "2" });
    expect(await readCachedGet("/clienti", key)).toBeNull();
  });

  it("skips an entry without data", async () => {
    const db = await openOfflineDb();
    await db.put(GET_CACHE_STORE, { at: 1, userId: "7" } as never, cachedGetKey("1", "/clienti"));
    await store("/clienti?limit=5", "five");
    expect(await readCachedGet("/clienti", key)).toEqual({ data: "five" });
  });
});

describe("offline writes", () => {
  it("queues a write made offline and answers the provisional record", async () => {
    setBrowserOnline(false);
    const answer = (await apiClient.post("/clienti", { name: "Acme" })) as Record<string, unknown>;
    expect(answer).toMatchObject({ name: "Acme", __offlineQueued: true });
    expect(answer.id).toBe(`temp_${answer.__tempId}`);
    const [entry] = await listOutboxFor(key);
    expect(entry).toMatchObject({ method: "POST", path: "/clienti", body: { name: "Acme" }, userId: "7", companyId: "1" });
    expect(entry.id).toBe(answer.__tempId);
    expect(entry.tempId).toBe(entry.id);
  });

  it("answers nothing for a queued DELETE", async () => {
    setBrowserOnline(false);
    await expect(apiClient.delete("/clienti/5")).resolves.toBeUndefined();
    expect(await countOutbox()).toBe(1);
  });

  it("queues a write whose sending fails with a network error", async () => {
    server.use(http.patch(`${DESKTOP_API}/clienti/5`, () => HttpResponse.error()));
    await expect(apiClient.patch("/clienti/5", { id: 5, name: "B" })).resolves.toMatchObject({ id: 5, __offlineQueued: true });
    expect(await countOutbox()).toBe(1);
  });

  it.each<readonly [string, () => Promise<unknown>, abstract new (...args: never[]) => Error]>([
    ["form data", () => apiClient.post("/uploads", new FormData()), UnsentWriteError],
    ["a skipAuth call", () => apiClient.post("/stats/ping", { vid: "v" }, { skipAuth: true }), TypeError],
    ["a sign-in call under /auth", () => apiClient.post("/auth/select-company", { company_id: 2 }), TypeError],
    // A secret never waits on the device: the failure says it could not leave and to try again.
    ["a body with a password", () => apiClient.post("/utilizatori", { email: "a@b.ro", password: "x" }), UnsentWriteError],
    ["a body with a nested secret", () => apiClient.put("/integrations/stripe", { config: { client_secret: "s" } }), UnsentWriteError],
    ["a body with an API key", () => apiClient.patch("/integrations/smtp", { apiKey: "k" }), UnsentWriteError],
    ["a body with a token", () => apiClient.post("/integrations/anaf", { access_token: "t" }), UnsentWriteError],
    // Named in Romanian or shortened, and marked queueable all the same.
    ...(["parola", "pwd", "pin", "cod_acces", "cheie_api"] as const).map(
      (field) => [`a body with ${field}`, () => apiClient.post("/integrari", { [field]: "x" }, { queueOffline: true }), UnsentWriteError] as const,
    ),
    ["a write that declares its secret, whatever its fields are called", () => apiClient.post("/integrari", { valoare: "x" }, { queueOffline: true, carriesSecret: true }), UnsentWriteError],
    ["the card provider's own keys", () => stripeApi.setOwnKeys("sk_live_x", "pk_live_x"), UnsentWriteError],
  ])("never queues %s: it fails as %o", async (_label, call, kind) => {
    setBrowserOnline(false);
    server.use(http.all(`${DESKTOP_API}/*`, () => HttpResponse.error()));
    const error = await call().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(kind);
    expect(await countOutbox()).toBe(0);
  });

  // Each asks a question whose answer is wanted now: queued, it would be replayed later for
  // nobody, and its provisional answer would be drawn as if the service had said it.
  it.each([
    ["the tax-id lookup", () => companyLookupApi.lookup("RO123")],
    ["the availability and compliance check", () => dispatchApi.preflight(1, 2, 3)],
    ["the toll quote", () => tollsApi.quote("RO", "7d")],
    ["the vignette quote", () => tenantVignettesApi.quote("BG", "1w", null)],
    ["the route estimate", () => routeOptimizerApi.optimize(1)],
    ["the AI extraction of an order", () => orderIntakeApi.extract({ text: "Comandă" })],
    ["the AI advice", () => insightsApi.aiAdvice()],
    ["the AI summary of an opportunity", () => opportunitiesApi.aiSummary(1)],
    ["a connection test", () => smtpApi.test()],
    ["a reminder test", () => reminderSettingsApi.test({ doc_type: "invoice", channel: "email", to: "a@b.ro" })],
    ["a cleanup dry run", () => velmoraApi.cleanupImports(true)],
    // The screen opens the link it answers: queued, the user would hear the bank failed and the
    // service would get the call later, with nobody waiting for its link.
    ["\"Conectează banca\"", () => openBankingApi.connect("BTRL")],
    ["\"Conectează cont Stripe\"", () => stripeApi.connect()],
  ])("never queues %s: offline it fails at once", async (_label, call) => {
    server.use(http.all(`${DESKTOP_API}/*`, () => HttpResponse.error()));
    for (const online of [true, false]) {
      setBrowserOnline(online);
      // It says the connection is missing, not a bare failure.
      await expect(call()).rejects.toBeInstanceOf(UnsentWriteError);
    }
    expect(await countOutbox()).toBe(0);
  });

  it("still queues the cleanup itself, which is a change", async () => {
    setBrowserOnline(false);
    await expect(velmoraApi.cleanupImports(false)).resolves.toMatchObject({ __offlineQueued: true });
    expect(await countOutbox()).toBe(1);
  });

  it("never queues an aborted write", async () => {
    server.use(
      http.post(`${DESKTOP_API}/clienti`, async () => {
        await delay(50);
        return HttpResponse.json({});
      }),
    );
    const controller = new AbortController();
    const pending = apiClient.post("/clienti", { name: "x" }, { signal: controller.signal });
    controller.abort();
    expect(((await pending.catch((e: unknown) => e)) as Error).name).toBe("AbortError");
    setBrowserOnline(false);
    const already = new AbortController();
    already.abort();
    expect(((await apiClient.post("/clienti", {}, { signal: already.signal }).catch((e: unknown) => e)) as Error).name).toBe(
      "AbortError",
    );
    expect(await countOutbox()).toBe(0);
  });

  it("sends writes normally outside the desktop program even with the preference on", async () => {
    await resetWorld();
    signIn();
    setOfflineMode(true);
    setBrowserOnline(false);
    server.use(http.post("http://localhost:8000/api/clienti", () => HttpResponse.error()));
    await expect(apiClient.post("/clienti", { name: "x" })).rejects.toBeInstanceOf(TypeError);
    expect(await countOutbox()).toBe(0);
  });
});
