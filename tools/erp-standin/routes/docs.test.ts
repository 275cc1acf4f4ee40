// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DEMO } from "../accounts/seed";
import { serveStandinForTests } from "../testing";

const harness = serveStandinForTests();

async function call(path: string, { body, token, method }: { body?: unknown; token?: string; method?: string } = {}) {
  const headers: Record<string, string> = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(harness.base + path, {
    method: method ?? (body === undefined ? "GET" : "POST"),
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? JSON.parse(text) : undefined };
}

async function signIn(account: { email: string; password: string }): Promise<string> {
  const res = await call("/auth/login", { body: { email: account.email, password: account.password } });
  return res.json.access_token;
}

describe("stand-in help overrides", () => {
  it("lets a platform admin store and remove an override that everyone reads", async () => {
    const admin = await signIn(DEMO.admin);
    const owner = await signIn(DEMO.owner);
    const override = { route: "/facturi", title: "Facturi noi", summary: "S", blocks: [{ type: "lead", text: "L" }], published: true };
    expect((await call("/admin/docs/override", { token: owner, body: override })).status).toBe(403);
    expect((await call("/admin/docs/override", { token: admin, body: override })).status).toBe(200);
    expect((await call("/docs/overrides")).json).toEqual([expect.objectContaining({ route: "/facturi", title: "Facturi noi" })]);
    expect((await call("/admin/docs/overrides", { token: admin })).json).toHaveLength(1);
    expect((await call("/admin/docs/override?route=%2Ffacturi", { token: admin, method: "DELETE" })).status).toBe(204);
    expect((await call("/docs/overrides")).json).toEqual([]);
    expect((await call("/admin/docs/override?route=%2Ffacturi", { token: admin, method: "DELETE" })).status).toBe(404);
  });

  it("refuses a block list that is not a list", async () => {
    const admin = await signIn(DEMO.admin);
    expect((await call("/admin/docs/override", { token: admin, body: { route: "/facturi", blocks: "x" } })).status).toBe(400);
  });
});

describe("stand-in help question", () => {
  it("answers from the excerpts with sources and an action to the best one", async () => {
    const token = await signIn(DEMO.owner);
    const res = await call("/assistant/ask", {
      token,
      body: { question: "cum emit o factura", context: ["# Facturi (/facturi)\nRezumat\n1. Apasă Factură nouă\n2. Emite", "# e-Factura (/e-factura)\nX"] },
    });
    expect(res.json).toEqual({
      answer: "Din ghidul „Facturi”:\n1. Apasă Factură nouă\n2. Emite",
      used_provider: "router",
      from_cache: false,
      action: { label: "Deschide Facturi", href: "/facturi" },
      sources: [
        { title: "Facturi", route: "/facturi" },
        { title: "e-Factura", route: "/e-factura" },
      ],
    });
  });
});
