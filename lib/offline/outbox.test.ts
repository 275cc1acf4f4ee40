import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_API, bob, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { apiClient } from "@/lib/api/client";
import { useAuthStore } from "@/lib/auth/store";
import { countOutbox, enqueueOutbox, listOutboxFor, onOutboxChange, provisionalAnswer } from "./outbox";
import { OUTBOX_FAILED_STORE, openOfflineDb } from "./db";
import { replayOutbox, setReplayAfterSuccess } from "./replay";

const server = startTestService();
const key = { userId: "7", companyId: "1" };

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  setReplayAfterSuccess(null);
});

async function queue(...paths: string[]) {
  for (const path of paths) {
    await enqueueOutbox({ id: path, tempId: path, method: "POST", path, body: { path }, createdAt: 1 });
  }
}

async function failedEntries() {
  const db = await openOfflineDb();
  return db.getAll(OUTBOX_FAILED_STORE);
}

describe("provisional answers", () => {
  it.each([
    ["a DELETE answers nothing", { id: "u1", method: "DELETE" as const, body: { id: 5 } }, undefined],
    [
      "a POST answers its body with a temporary id",
      { id: "u1", method: "POST" as const, body: { name: "Acme" } },
      { name: "Acme", id: "temp_u1", __offlineQueued: true, __tempId: "u1" },
    ],
    [
      "a PATCH keeps the record's own id",
      { id: "u2", method: "PATCH" as const, body: { id: 9, name: "B" } },
      { id: 9, name: "B", __offlineQueued: true, __tempId: "u2" },
    ],
    [
      "a body that is not a plain object answers an empty record",
      { id: "u3", method: "PUT" as const, body: [1, 2] },
      { id: "temp_u3", __offlineQueued: true, __tempId: "u3" },
    ],
  ])("%s", (_label, entry, expected) => {
    expect(provisionalAnswer(entry)).toEqual(expected);
  });
});

describe("outbox", () => {
  it("ties entries to the user and company that queued them and tells listeners", async () => {
    const listener = vi.fn();
    const unsubscribe = onOutboxChange(listener);
    await queue("/a");
    signIn(bob, 1);
    await queue("/b");
    unsubscribe();
    await queue("/c");
    expect(listener).toHaveBeenCalledTimes(2);
    expect((await listOutboxFor(key)).map((e) => e.path)).toEqual(["/a"]);
    expect((await listOutboxFor({ userId: "8", companyId: "1" })).map((e) => e.path)).toEqual(["/b", "/c"]);
    expect(await countOutbox()).toBe(3);
  });
});

describe("replay", () => {
  function answerBy(statuses: Record<string, number>) {
    const sent: string[] = [];
    server.use(
      http.post(`${DESKTOP_API}/:name`, ({ params }) => {
        const path = `/${String(params.name)}`;
        sent.push(path);
        const status = statuses[path] ?? 200;
        return status === 0 ? HttpResponse.error() : HttpResponse.json({ detail: `refuz ${path}` }, { status });
      }),
    );
    return sent;
  }

  it("sends every entry in arrival order and invalidates the cache after success", async () => {
    await queue("/a", "/b", "/c");
    const sent = answerBy({});
    const invalidate = vi.fn();
    setReplayAfterSuccess(invalidate);
    await expect(replayOutbox()).resolves.toEqual({ synced: 3, failed: 0 });
    expect(sent).toEqual(["/a", "/b", "/c"]);
    expect(await countOutbox()).toBe(0);
    expect(invalidate).toHaveBeenCalledTimes(1);
  });

  it("moves a 422 aside and still sends the next entry", async () => {
    await queue("/a", "/b", "/c");
    const sent = answerBy({ "/b": 422 });
    await expect(replayOutbox()).resolves.toEqual({ synced: 2, failed: 1 });
    expect(sent).toEqual(["/a", "/b", "/c"]);
    const [failed] = await failedEntries();
    expect(failed).toMatchObject({ path: "/b", failedReason: "422: refuz /b" });
    expect(typeof failed.failedAt).toBe("number");
    expect(await countOutbox()).toBe(0);
  });

  it.each([
    ["a 503", 503],
    ["a network failure", 0],
    ["a 403, though it is a 4xx", 403],
  ])("stops at %s and keeps the rest queued", async (_label, status) => {
    await queue("/a", "/b", "/c");
    const sent = answerBy({ "/b": status });
    await expect(replayOutbox()).resolves.toEqual({ synced: 1, failed: 0 });
    expect(sent).toEqual(["/a", "/b"]);
    expect((await listOutboxFor(key)).map((e) => e.path)).toEqual(["/b", "/c"]);
    expect(await failedEntries()).toHaveLength(0);
  });

  it("stops at a 401 that the renewal cannot fix, keeping the entry", async () => {
    await queue("/a");
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({}, { status: 401 })),
      http.post(`${DESKTOP_API}/a`, () => HttpResponse.json({}, { status: 401 })),
    );
    await expect(replayOutbox()).resolves.toEqual({ synced: 0, failed: 0 });
    expect(await listOutboxFor(key)).toHaveLength(1);
  });

  it("replays a write naming a temporary id exactly as it was written", async () => {
    setBrowserOnline(false);
    const created = (await apiClient.post("/clienti", { name: "Nou" })) as { id: string };
    await apiClient.patch(`/clienti/${created.id}`, { client_id: created.id });
    vi.restoreAllMocks();
    const seen: Array<{ url: string; body: unknown }> = [];
    server.use(
      http.all(`${DESKTOP_API}/clienti*`, async ({ request }) => {
        seen.push({ url: new URL(request.url).pathname, body: await request.json() });
        return HttpResponse.json({ id: 99 });
      }),
    );
    await replayOutbox();
    expect(seen).toEqual([
      { url: "/api/clienti", body: { name: "Nou" } },
      { url: `/api/clienti/${created.id}`, body: { client_id: created.id } },
    ]);
  });

  it("sends the key made when the write was queued, the same on every attempt, and a key of its own per write", async () => {
    setBrowserOnline(false);
    await apiClient.post("/facturi", { client_id: 1 });
    await apiClient.post("/facturi", { client_id: 2 });
    vi.restoreAllMocks();
    const [first, second] = await listOutboxFor(key);
    const keys: Array<string | null> = [];
    let calls = 0;
    server.use(
      http.post(`${DESKTOP_API}/facturi`, ({ request }) => {
        keys.push(request.headers.get("Idempotency-Key"));
        calls += 1;
        return calls === 1 ? HttpResponse.error() : HttpResponse.json({ id: calls }, { status: 201 });
      }),
    );
    expect(await replayOutbox()).toEqual({ synced: 0, failed: 0 });
    expect(await replayOutbox()).toEqual({ synced: 2, failed: 0 });
    expect(keys).toEqual([first.id, first.id, second.id]);
    expect(first.id).not.toBe(second.id);
  });

  it("sends a write's key with its first attempt, so the replay of a write whose answer was lost is not a second one", async () => {
    const keys: Array<string | null> = [];
    server.use(
      http.post(`${DESKTOP_API}/clienti`, ({ request }) => {
        keys.push(request.headers.get("Idempotency-Key"));
        // The service took the first attempt, but its answer never arrived.
        return keys.length === 1 ? HttpResponse.error() : HttpResponse.json({ id: 5 }, { status: 201 });
      }),
    );
    const answer = await apiClient.post("/clienti", { name: "Acme" });
    expect(answer).toMatchObject({ __offlineQueued: true });
    const [entry] = await listOutboxFor(key);
    expect(keys).toEqual([entry.id]);
    expect(await replayOutbox()).toEqual({ synced: 1, failed: 0 });
    expect(keys).toEqual([entry.id, entry.id]);
  });

  it("keeps the key of a write repeated after a renewed session", async () => {
    const keys: Array<string | null> = [];
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({ access_token: "tok-2" })),
      http.post(`${DESKTOP_API}/clienti`, ({ request }) => {
        keys.push(request.headers.get("Idempotency-Key"));
        return keys.length === 1 ? HttpResponse.json({}, { status: 401 }) : HttpResponse.json({ id: 5 }, { status: 201 });
      }),
    );
    await apiClient.post("/clienti", { name: "Acme" });
    expect(keys).toHaveLength(2);
    expect(keys[0]).toBeTruthy();
    expect(keys[1]).toBe(keys[0]);
  });

  it("does nothing while offline, outside offline mode, without a session or while a replay runs", async () => {
    await queue("/a");
    const sent = answerBy({});
    setBrowserOnline(false);
    expect(await replayOutbox()).toEqual({ synced: 0, failed: 0 });
    vi.restoreAllMocks();
    setOfflineMode(false);
    expect(await replayOutbox()).toEqual({ synced: 0, failed: 0 });
    setOfflineMode(true);
    const [first, second] = await Promise.all([replayOutbox(), replayOutbox()]);
    expect(first).toEqual({ synced: 1, failed: 0 });
    expect(second).toEqual({ synced: 0, failed: 0 });
    expect(sent).toEqual(["/a"]);
  });

  it("stops when the company changes during a replay, so no write goes out under another company's token", async () => {
    await queue("/a", "/b");
    const sent: string[] = [];
    server.use(
      http.post(`${DESKTOP_API}/:name`, ({ params }) => {
        sent.push(String(params.name));
        useAuthStore.getState().setSelectedCompany(2);
        return HttpResponse.json({});
      }),
    );
    expect(await replayOutbox()).toEqual({ synced: 1, failed: 0 });
    expect(sent).toEqual(["a"]);
    expect((await listOutboxFor(key)).map((e) => e.path)).toEqual(["/b"]);
  });

  it("never replays another user's entries", async () => {
    await queue("/a");
    signIn(bob, 1);
    const sent = answerBy({});
    expect(await replayOutbox()).toEqual({ synced: 0, failed: 0 });
    expect(sent).toEqual([]);
  });
});
