import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { AddressInfo } from "node:net";
import { createStandin, type Standin } from "./server";

let standin: Standin;
let base = "";

beforeAll(async () => {
  standin = createStandin();
  await new Promise<void>((ok) => standin.server.listen(0, "127.0.0.1", ok));
  base = `http://127.0.0.1:${(standin.server.address() as AddressInfo).port}/api`;
});
afterAll(() => new Promise<void>((ok) => standin.server.close(() => ok())));

const outage = (mode: string | null) =>
  fetch(`${base}/__outage`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ mode }) });

describe("the stand-in's outage switch", () => {
  it("drops connections while down, keeps its test endpoints, and answers again after", async () => {
    expect((await outage("down")).status).toBe(204);
    await expect(fetch(`${base}/auth/me`)).rejects.toThrow();
    expect((await fetch(`${base}/__requests`)).status).toBe(200);
    await outage(null);
    expect((await fetch(`${base}/__requests`)).status).toBe(200);
    expect((await fetch(`${base}/auth/me`)).status).toBe(401);
  });

  it("carries a write out but loses its answer, and a reset ends the outage", async () => {
    await outage("answer-lost");
    const login = fetch(`${base}/auth/login`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ email: "ana.popescu@demo.lom.ro", password: "DemoLom-2026!" }) });
    await expect(login).rejects.toThrow();
    const logged = (await (await fetch(`${base}/__requests`)).json()) as { items: Array<{ path: string }> };
    expect(logged.items.filter((r) => r.path === "/auth/login").map((r) => (r as { status?: number }).status)).toEqual([200]);
    await fetch(`${base}/__reset`, { method: "POST" });
    expect((await fetch(`${base}/auth/me`)).status).toBe(401);
  });
});
