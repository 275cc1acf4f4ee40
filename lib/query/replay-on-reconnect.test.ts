import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { waitFor } from "@testing-library/react";
import { DESKTOP_API, alice, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { countOutbox, enqueueOutbox } from "@/lib/offline/outbox";
import { FIRST_RETRY_MS, MAX_RETRY_MS, startOutboxReplay } from "./replay-on-reconnect";

const server = startTestService();

let stop: () => void = () => undefined;

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  setOfflineMode(true);
});
afterEach(() => {
  stop();
  vi.useRealTimers();
});

describe("outbox replay at start", () => {
  it("sends what was queued before the program closed as soon as the session is restored online, without a network change", async () => {
    signIn();
    await enqueueOutbox({ id: "k1", tempId: "k1", method: "POST", path: "/facturi", body: { client_id: 1 }, createdAt: 1 });
    await enqueueOutbox({ id: "k2", tempId: "k2", method: "POST", path: "/facturi", body: { client_id: 2 }, createdAt: 2 });
    // A fresh start: no session yet, so the first replay has nothing to send.
    useAuthStore.setState({ accessToken: null, user: null, selectedCompanyId: null, isHydrated: false });
    const sent: Array<string | null> = [];
    server.use(
      http.post(`${DESKTOP_API}/facturi`, ({ request }) => {
        sent.push(request.headers.get("Idempotency-Key"));
        return HttpResponse.json({ id: sent.length }, { status: 201 });
      }),
    );
    stop = startOutboxReplay();
    expect(sent).toEqual([]);

    signIn(alice);
    await waitFor(() => expect(sent).toEqual(["k1", "k2"]));
    await waitFor(async () => expect(await countOutbox()).toBe(0));
  });
});

// With the page's timers faked, wait by turns of the event loop, not by time.
async function turns(n = 50): Promise<void> {
  for (let i = 0; i < n; i++) await new Promise((r) => setImmediate(r));
}
async function until(check: () => boolean | Promise<boolean>): Promise<void> {
  for (let i = 0; i < 500; i++) {
    if (await check()) return;
    await new Promise((r) => setImmediate(r));
  }
  throw new Error("it never happened");
}

/** A service for /clienti that is down until `service.up` is set; counts what reaches it. */
function flakyService(): { up: boolean; attempts: number } {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  signIn();
  const service = { up: false, attempts: 0 };
  server.use(
    http.post(`${DESKTOP_API}/clienti`, () => {
      service.attempts += 1;
      return service.up ? HttpResponse.json({ id: 1 }, { status: 201 }) : HttpResponse.json({ detail: "jos" }, { status: 503 });
    }),
  );
  return service;
}

describe("outbox retries while the service is down", () => {
  it("tries again after a growing wait, capped at a minute, and sends the write once the service answers", async () => {
    const service = flakyService();
    stop = startOutboxReplay();
    await enqueueOutbox({ id: "k1", tempId: "k1", method: "POST", path: "/clienti", body: { name: "Acme" }, createdAt: 1 });
    await turns();

    const waits = [FIRST_RETRY_MS, 4_000, 8_000, 16_000, 32_000, MAX_RETRY_MS, MAX_RETRY_MS];
    for (const [n, wait] of waits.entries()) {
      await vi.advanceTimersByTimeAsync(wait - 1);
      await turns();
      expect(service.attempts).toBe(n);
      await vi.advanceTimersByTimeAsync(1);
      await until(() => service.attempts === n + 1);
      await turns();
    }

    service.up = true;
    await vi.advanceTimersByTimeAsync(MAX_RETRY_MS);
    await until(async () => (await countOutbox()) === 0);
    expect(service.attempts).toBe(waits.length + 1);
    // Nothing held: no more tries.
    await vi.advanceTimersByTimeAsync(5 * MAX_RETRY_MS);
    await turns();
    expect(service.attempts).toBe(waits.length + 1);
  });

  it("starts over at once on a network change", async () => {
    const service = flakyService();
    stop = startOutboxReplay();
    await enqueueOutbox({ id: "k1", tempId: "k1", method: "POST", path: "/clienti", body: {}, createdAt: 1 });
    await turns();
    await vi.advanceTimersByTimeAsync(FIRST_RETRY_MS);
    await until(() => service.attempts === 1);
    service.up = true;
    window.dispatchEvent(new Event("online"));
    await until(async () => (await countOutbox()) === 0);
    expect(service.attempts).toBe(2);
  });
});
