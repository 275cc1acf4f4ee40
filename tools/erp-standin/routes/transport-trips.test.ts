// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

async function signInAs(email: string, password: string): Promise<string> {
  const res = await fetch(`${harness.base}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email, password }),
  });
  return (await res.json()).access_token;
}

async function as(token: string, method: string, path: string, body?: unknown) {
  const res = await fetch(harness.base + path, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? JSON.parse(text) : undefined };
}

describe("stand-in trips", () => {
  it("has the transport module on for the demo company", async () => {
    expect((await call("GET", "/transport/modul/status")).json).toMatchObject({ enabled: true });
  });

  it("invoices a delivered trip as a real invoice of the invoices list", async () => {
    const answer = await call("POST", "/transport/curse/6/factura");
    expect(answer.status).toBe(200);
    const invoices = await call("GET", "/facturi?limit=100");
    const found = (invoices.json.items as Array<{ document_number: string; total: string }>).find((i) => i.document_number === answer.json.invoice_number);
    expect(found).toBeTruthy();
    expect((await call("GET", "/transport/curse/6/detaliu")).json).toMatchObject({ status: "invoiced", invoice: { label: answer.json.invoice_number } });
    expect((await call("POST", "/transport/curse/6/factura")).status).toBe(409);
  });

  it("refuses to dispatch a dangerous trip to a vehicle without ADR", async () => {
    const check = await call("POST", "/transport/dispecerat/verifica", { trip_id: 2, vehicle_id: 5, driver_id: 1 });
    expect(check.json.ok).toBe(false);
    expect((await call("POST", "/transport/curse/2/dispatch", { vehicle_id: 5, driver_id: 1, note: "" })).status).toBe(409);
    expect((await call("POST", "/transport/curse/2/dispatch", { vehicle_id: 1, driver_id: 1, note: "" })).json).toMatchObject({ status: "dispatched" });
  });

  it("never answers an exchange's stored credentials", async () => {
    await call("POST", "/transport/burse/integrari/bursa_cargoro/conecteaza", { credentials: { api_key: "k-1", Client_Secret: "s3cr3t" } });
    const list = await call("GET", "/transport/burse/integrari");
    expect(list.text).not.toContain("s3cr3t");
    expect(list.text).not.toContain("k-1");
  });

  it("gives a driver account a hashed login that sees only its own trips", async () => {
    const created = await call("POST", "/transport/soferi/5/cont", { email: "sorin@demo.lom.ro", password: "Parola-123" });
    expect(created.json).toEqual({ created: true });
    const token = await signInAs("sorin@demo.lom.ro", "Parola-123");
    expect((await as(token, "GET", "/transport/driver/curse?active_only=true")).json).toEqual([]);
    const seeded = await signInAs("sofer.demo@demo.lom.ro", "DemoLom-2026!");
    await call("POST", "/transport/curse/1/dispatch", { vehicle_id: 5, driver_id: 1, note: "" });
    const trips = await as(seeded, "GET", "/transport/driver/curse?active_only=true");
    expect(trips.json.map((t: { code: string }) => t.code)).toEqual(["TR-2026-0006", "TR-2026-0001"]);
    expect((await as(seeded, "PATCH", "/transport/driver/curse/1/status?status=in_transit")).status).toBe(409);
    expect((await as(seeded, "POST", "/transport/driver/curse/1/accept")).json).toMatchObject({ driver_acceptance: "accepted" });
  });
});
