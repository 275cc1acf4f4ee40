import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { waitFor } from "@testing-library/react";
import { DESKTOP_API, alice, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { countOutbox, enqueueOutbox } from "@/lib/offline/outbox";
import { startOutboxReplay } from "./replay-on-reconnect";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  setOfflineMode(true);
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
    startOutboxReplay();
    expect(sent).toEqual([]);

    signIn(alice);
    await waitFor(() => expect(sent).toEqual(["k1", "k2"]));
    await waitFor(async () => expect(await countOutbox()).toBe(0));
  });
});
