// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DEMO } from "../accounts/seed";
import { serveStandinForTests } from "../testing";
import { addNotification, notifications } from "./notifications";
import { presence } from "./presence";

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

async function signIn(): Promise<string> {
  const res = await call("/auth/login", { body: { email: DEMO.owner.email, password: DEMO.owner.password } });
  expect(res.status).toBe(200);
  return res.json.access_token;
}

describe("stand-in notification feed", () => {
  it("lists the selected company's notifications newest first, counts the unread and marks them read", async () => {
    const token = await signIn();
    const feed = await call("/notificari/feed?unread_only=false&limit=30", { token });
    expect(feed.status).toBe(200);
    expect(feed.json.map((n: { id: number }) => n.id)).toEqual([1, 2, 3]);
    expect(feed.json[1]).toMatchObject({ entity_type: "offer", entity_id: 7, action_url: null, is_read: false });
    expect((await call("/notificari/numar-necitite", { token })).json).toEqual({ unread: 2 });

    expect((await call("/notificari/1/citit", { token, body: {} })).status).toBe(204);
    const unread = await call("/notificari/feed?unread_only=true&limit=30", { token });
    expect(unread.json.map((n: { id: number }) => n.id)).toEqual([2]);

    expect((await call("/notificari/citeste-tot", { token, body: {} })).status).toBe(204);
    expect((await call("/notificari/numar-necitite", { token })).json).toEqual({ unread: 0 });
  });

  it("counts the overdue invoices as the list has them and points at the unpaid list the invoices page reads", async () => {
    const token = await signIn();
    const [overdueNote] = (await call("/notificari/feed?unread_only=false&limit=30", { token })).json;
    const today = new Date().toLocaleDateString("sv-SE");
    const unpaid = (await call("/facturi?document_type=invoice&unpaid=true&limit=100&offset=0", { token })).json.items as Array<{ id: number; due_date: string | null }>;
    const overdue = unpaid.filter((i) => i.due_date !== null && i.due_date < today);
    expect(overdue.length).toBeGreaterThan(0);
    expect(overdueNote.title).toBe("Facturi restante");
    expect(overdueNote.message).toBe(overdue.length === 1 ? "1 factură a depășit scadența." : `${overdue.length} facturi au depășit scadența.`);
    expect(overdueNote.action_url).toBe(overdue.length === 1 ? `/facturi?filtru=neplatite&highlight=${overdue[0].id}` : "/facturi?filtru=neplatite");
  });

  it("keeps companies apart, honours the limit and refuses unknown items, bad limits and anonymous calls", async () => {
    const token = await signIn();
    const other = notifications(harness.standin.state).items.find((n) => n.company_id === 2)!;
    expect((await call(`/notificari/${other.id}/citit`, { token, body: {} })).status).toBe(404);
    addNotification(notifications(harness.standin.state), {
      company_id: 1,
      title: "Nouă",
      message: "",
      severity: "info",
      action_url: null,
      entity_type: null,
      entity_id: null,
    });
    const top = await call("/notificari/feed?unread_only=false&limit=1", { token });
    expect(top.json).toHaveLength(1);
    expect(top.json[0].title).toBe("Nouă");
    expect((await call("/notificari/feed?limit=0", { token })).status).toBe(400);
    expect((await call("/notificari/feed?limit=abc", { token })).status).toBe(400);
    expect((await call("/notificari/feed")).status).toBe(401);
  });
});

describe("stand-in presence ping", () => {
  it("keeps each visitor's last ping, with or without a session, and refuses a malformed one", async () => {
    const ping = { vid: "v-1", path: "/facturi", nav: true, label: "Ana Popescu · Demo Construct SRL", company_id: 1 };
    expect((await call("/stats/ping", { body: ping })).status).toBe(204);
    expect((await call("/stats/ping", { body: { ...ping, path: "/oferte", nav: false } })).status).toBe(204);
    expect(presence(harness.standin.state).get("v-1")).toMatchObject({ path: "/oferte", nav: false, company_id: "1", navigations: 1 });
    expect((await call("/stats/ping", { body: { ...ping, vid: "" } })).status).toBe(400);
    expect((await call("/stats/ping", { body: { ...ping, nav: "yes" } })).status).toBe(400);
  });
});

describe("stand-in assistant", () => {
  it("answers the same question the same way: a button, a table, a balance, a proposal, a fallback", async () => {
    const token = await signIn();
    const ask = async (message: string) => (await call("/assistant/chat", { token, body: { message, history: [] } })).json;

    expect(await ask("Deschide facturi")).toMatchObject({ action: { label: "Deschide facturi", href: "/facturi" }, used_provider: "router" });
    const search = await ask("Caută clientul Alfa");
    expect(search.data).toEqual([{ nume: "Alfa Construct SRL", cui: "RO16000011", oras: "Cluj-Napoca" }]);
    expect((await ask("Care e soldul lui Gama")).answer).toBe("Soldul clientului Gama Agro SA este 3.980,50 lei.");
    const invoice = await ask("Fă o factură pentru Beta Logistic SRL");
    expect(invoice.proposal).toEqual({ endpoint: "/facturi/draft", payload: { client_name: "Beta Logistic SRL" } });
    expect(await ask("Fă o factură pentru Beta Logistic SRL")).toEqual(invoice);
    expect((await ask("Ce vreme e?")).used_provider).toBe("guardrail");
  });

  it("runs the proposed draft invoice only when called, and refuses empty messages and anonymous chats", async () => {
    const token = await signIn();
    const created = await call("/facturi/draft", { token, body: { client_name: "Beta Logistic SRL" } });
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ status: "draft", client_name: "Beta Logistic SRL", document_number: "FCT-0043" });
    // The draft is one of the company's invoices, in the list the invoices page reads.
    const list = await call("/facturi?document_type=invoice&limit=25&offset=0", { token, method: "GET" });
    expect(list.json.items[0]).toMatchObject({ id: created.json.id, status: "draft", client_name: "Beta Logistic SRL" });
    expect((await call("/facturi/draft", { token, body: {} })).status).toBe(400);
    expect((await call("/assistant/chat", { token, body: { message: "  " } })).status).toBe(400);
    expect((await call("/assistant/chat", { body: { message: "Deschide facturi" } })).status).toBe(401);
  });
});
