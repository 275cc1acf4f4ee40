// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "./testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const invoice = {
  document_type: "invoice",
  status: "issued",
  client_id: 1,
  series_id: 1,
  issue_date: "2026-12-18",
  due_date: "2027-01-02",
  currency: "RON",
  items: [{ name: "Ciment", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 0 }],
};

async function post(path: string, body: unknown, key?: string) {
  const headers: Record<string, string> = { "Content-Type": "application/json", Authorization: `Bearer ${token()}`, "X-Client-Type": "desktop" };
  if (key) headers["Idempotency-Key"] = key;
  const res = await fetch(harness.base + path, { method: "POST", headers, body: JSON.stringify(body) });
  return { status: res.status, json: await res.json() };
}

async function invoiceNumbers(): Promise<string[]> {
  const list = await call("GET", "/facturi?limit=100&offset=0");
  const items: Array<{ document_number: string }> = Array.isArray(list.json) ? list.json : list.json.items;
  return items.map((i) => i.document_number);
}

describe("stand-in idempotency keys", () => {
  it("answers a repeated key with the first answer and writes once; without a key every call writes", async () => {
    const first = await post("/facturi", invoice, "k-1");
    const again = await post("/facturi", invoice, "k-1");
    expect(first.status).toBe(201);
    expect(again).toEqual(first);
    expect((await invoiceNumbers()).filter((n) => n === first.json.document_number)).toHaveLength(1);

    const a = await post("/facturi", invoice);
    const b = await post("/facturi", invoice);
    expect(a.json.id).not.toBe(b.json.id);
  });

  it("keeps no refusal, and refuses the key on another write", async () => {
    const refused = await post("/facturi", { ...invoice, items: [] }, "k-2");
    expect(refused.status).toBeGreaterThanOrEqual(400);
    expect((await post("/facturi", invoice, "k-2")).status).toBe(201);
    expect(await post("/clienti", { name: "Beta SRL" }, "k-2")).toMatchObject({ status: 422, json: { code: "idempotency_key_reused" } });
  });
});
