import type { AddressInfo } from "node:net";
import { bypass, http, HttpResponse } from "msw";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { apiClient } from "@/lib/api/client";
import { useAuthStore } from "@/lib/auth/store";
import { createStandin, type Standin } from "@/tools/erp-standin/server";
import { DEMO } from "@/tools/erp-standin/accounts/seed";
import { countOutbox } from "./outbox";
import { replayOutbox } from "./replay";

// The client's replay against the stand-in itself, with the answer of one accepted write lost on the way back.
const server = startTestService();
let standin: Standin;
let base = "";

const direct = (path: string, init: RequestInit = {}) => fetch(bypass(new Request(base + path, init)));

beforeAll(async () => {
  standin = createStandin();
  await new Promise<void>((resolve) => standin.server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${(standin.server.address() as AddressInfo).port}/api`;
});
afterAll(() => new Promise<void>((resolve) => standin.server.close(() => resolve())));

beforeEach(async () => {
  await resetWorld();
  await direct("/__reset", { method: "POST" });
  enterDesktop();
  const login = await direct("/auth/login", {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO.owner.email, password: DEMO.owner.password }),
  });
  const { access_token } = (await login.json()) as { access_token: string };
  signIn({ id: 1, email: DEMO.owner.email, full_name: "Popescu Ana Maria" }, 1, access_token);
  setOfflineMode(true);
});

const invoice = (client_id: number) => ({
  document_type: "invoice",
  status: "issued",
  client_id,
  series_id: 1,
  issue_date: "2026-12-18",
  due_date: "2027-01-02",
  currency: "RON",
  items: [{ name: "Ciment", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 0 }],
});

async function numbers(): Promise<string[]> {
  const token = useAuthStore.getState().accessToken;
  const list = await direct("/facturi?limit=200&offset=0", { headers: { Authorization: `Bearer ${token}`, "X-Client-Type": "desktop" } });
  const body = (await list.json()) as { items?: Array<{ document_number: string }> } | Array<{ document_number: string }>;
  return (Array.isArray(body) ? body : (body.items ?? [])).map((i) => i.document_number);
}

describe("a replay cut off after the service accepted a write", () => {
  it("sends it again under the same key and the service does not issue it twice", async () => {
    const before = await numbers();
    setBrowserOnline(false);
    await apiClient.post("/facturi", invoice(1));
    await apiClient.post("/facturi", invoice(2));
    vi.restoreAllMocks();

    let cut = true;
    server.use(
      http.post(`${DESKTOP_API}/facturi`, async ({ request }) => {
        const answer = await direct("/facturi", { method: "POST", headers: request.headers, body: await request.text() });
        if (cut) {
          // Accepted (201) by the service, but the program closes before the answer arrives.
          expect(answer.status).toBe(201);
          cut = false;
          return HttpResponse.error();
        }
        return answer;
      }),
    );

    expect(await replayOutbox()).toEqual({ synced: 0, failed: 0 });
    expect(await countOutbox()).toBe(2);
    expect(await replayOutbox()).toEqual({ synced: 2, failed: 0 });

    const added = (await numbers()).filter((n) => !before.includes(n));
    expect(added).toHaveLength(2);
    expect(new Set(added).size).toBe(2);
  });
});
