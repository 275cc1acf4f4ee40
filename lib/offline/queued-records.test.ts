import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "@/lib/api/client";
import { agendaApi } from "@/lib/api/agenda";
import { opportunitiesApi } from "@/lib/api/opportunities";
import { tasksApi } from "@/lib/api/projects";
import { suppliersApi } from "@/lib/api/suppliers";
import { teamApi } from "@/lib/api/team";
import { alice, DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { writeCachedGet } from "./cached-get";
import { listOutboxFor } from "./outbox";
import { replayOutbox } from "./replay";

const server = startTestService();
const companyA = { userId: "7", companyId: "1" };
const companyB = { userId: "7", companyId: "2" };

const transport = { id: 5, name: "Transport Rapid SRL", iban: "", phone: "021 000 0000", is_active: true };
const others = [
  { id: 4, name: "Alfa SRL", iban: "RO01", phone: "1", is_active: true },
  // Shares the leading digit of the id: never mistaken for 5.
  { id: 50, name: "Cincizeci SRL", iban: "RO50", phone: "50", is_active: true },
];
const IBAN = "RO49AAAA1B31007593840000";

/** The device's copies of company A (and one of company B) before anything is queued. */
const reads: Record<string, unknown> = {
  record: transport,
  "list without a query": [others[0], transport, others[1]],
  "list with a query": [transport],
  "paged list of the register": { items: [others[0], transport], count: 27 },
};
const readPaths: Record<string, string> = {
  record: "/furnizori/5",
  "list without a query": "/furnizori",
  "list with a query": "/furnizori?q=Transport",
  "paged list of the register": "/furnizori/full?is_active=true&limit=25&offset=25",
};

async function storeCopies(): Promise<void> {
  for (const [name, data] of Object.entries(reads)) await writeCachedGet(readPaths[name], data, companyA);
  await writeCachedGet("/furnizori", [transport], companyB);
}

const withIban = { ...transport, iban: IBAN };

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  await storeCopies();
  setBrowserOnline(false);
});

describe("a write waiting in the outbox, as the device's reads show it", () => {
  // What each read answers after one queued write of each kind.
  const cases: Array<[kind: string, write: () => Promise<unknown>, shown: Record<string, unknown>]> = [
    [
      "a PATCH of the record",
      () => apiClient.patch("/furnizori/5", { iban: IBAN }),
      {
        record: withIban,
        "list without a query": [others[0], withIban, others[1]],
        "list with a query": [withIban],
        "paged list of the register": { items: [others[0], withIban], count: 27 },
      },
    ],
    [
      "a PUT of the record",
      () => apiClient.put("/furnizori/5", { ...transport, iban: IBAN }),
      {
        record: withIban,
        "list without a query": [others[0], withIban, others[1]],
        "list with a query": [withIban],
        "paged list of the register": { items: [others[0], withIban], count: 27 },
      },
    ],
    [
      "a DELETE of the record",
      () => apiClient.delete("/furnizori/5"),
      {
        record: transport,
        "list without a query": others,
        "list with a query": [],
        "paged list of the register": { items: [others[0]], count: 26 },
      },
    ],
    // No list draws pending rows: a row of an id the service never gave would offer actions on it.
    ["a create", () => apiClient.post("/furnizori", { name: "Nou SRL", iban: IBAN }), reads],
  ];

  it.each(cases)("%s", async (_kind, write, shown) => {
    await write();
    for (const name of Object.keys(readPaths)) {
      expect(await apiClient.get(readPaths[name]), name).toEqual(shown[name]);
    }
    // Another company's copy of the same path is never touched.
    signIn(alice, 2);
    expect(await apiClient.get("/furnizori")).toEqual([transport]);
  });

  it("lays the writes of one record over each other oldest first, so a second edit built from the list carries the first", async () => {
    const row = async () => (await suppliersApi.listFull({ is_active: true, limit: 25, offset: 25 })).items.find((s) => s.id === 5)!;
    await suppliersApi.update(5, { ...(await row()), iban: IBAN } as never);
    await suppliersApi.update(5, { ...(await row()), phone: "0722 111 222" } as never);
    const sent = (await listOutboxFor(companyA)).map((entry) => entry.body as Record<string, unknown>);
    expect(sent[1]).toMatchObject({ iban: IBAN, phone: "0722 111 222" });
    expect(await apiClient.get("/furnizori/5")).toEqual({ ...withIban, phone: "0722 111 222" });
  });

  it("changes nothing for a field the body leaves undefined, since it is never sent", async () => {
    await apiClient.patch("/furnizori/5", { iban: IBAN, phone: undefined });
    expect(await apiClient.get("/furnizori/5")).toEqual(withIban);
  });

  it("shows a part written on its own path over its record, and a task over its project's board", async () => {
    await writeCachedGet("/oportunitati/3", { id: 3, title: "Flotă", stage: "lead" }, companyA);
    await writeCachedGet("/oportunitati?limit=200", { items: [{ id: 3, title: "Flotă", stage: "lead" }], count: 1 }, companyA);
    await writeCachedGet("/proiecte/1/sarcini", [{ id: 9, title: "Schiță", status: "todo" }], companyA);
    await opportunitiesApi.updateStage(3, "won");
    await tasksApi.update(9, { status: "done" });
    expect(await apiClient.get("/oportunitati/3")).toEqual({ id: 3, title: "Flotă", stage: "won" });
    expect(await apiClient.get("/oportunitati?limit=200")).toEqual({ items: [{ id: 3, title: "Flotă", stage: "won" }], count: 1 });
    expect(await apiClient.get("/proiecte/1/sarcini")).toEqual([{ id: 9, title: "Schiță", status: "done" }]);
  });

  it("shows an agenda card's edit on the card and among the user's own cards, and its deletion there", async () => {
    await writeCachedGet("/agenda/cards/12", { id: 12, title: "Sună clientul", priority: "low", board_id: 1, list_id: 2, position: 0 }, companyA);
    await writeCachedGet("/agenda/my-cards?scope=open", [{ id: 12, title: "Sună clientul", priority: "low", is_pinned: false, due_date: null, board_id: 1 }, { id: 120, title: "Alt card", priority: null, is_pinned: false, due_date: null, board_id: 1 }], companyA);
    await agendaApi.updateCard(12, { priority: "high" });
    expect(await agendaApi.getCard(12)).toMatchObject({ id: 12, priority: "high" });
    expect((await agendaApi.myCards()).map((c) => [c.id, c.priority])).toEqual([[12, "high"], [120, null]]);
    await agendaApi.deleteCard(12);
    expect((await agendaApi.myCards()).map((c) => c.id)).toEqual([120]);
  });

  it("shows a member's new role on the members' list, matched by the member's user id, and a removed member gone", async () => {
    // A member's `id` of another kind (an invitation's) never stands for the user.
    const members = [
      { user_id: 3, id: 8, full_name: "Ana Pop", email: "ana@demo.ro", role_slug: "operator" },
      { user_id: 8, full_name: "Dan Ionescu", email: "dan@demo.ro", role_slug: "operator" },
    ];
    await writeCachedGet("/team/members", members, companyA);
    await teamApi.changeRole(8, { role_slug: "contabil" });
    expect((await teamApi.listMembers()).map((m) => [m.user_id, m.role_slug])).toEqual([[3, "operator"], [8, "contabil"]]);
    await teamApi.removeMember(3);
    expect((await teamApi.listMembers()).map((m) => m.user_id)).toEqual([8]);
  });

  it("shows over the service's own answer until the outbox delivers it", async () => {
    await apiClient.patch("/furnizori/5", { iban: IBAN });
    let stored = transport;
    server.use(
      http.get(`${DESKTOP_API}/furnizori/5`, () => HttpResponse.json(stored)),
      http.patch(`${DESKTOP_API}/furnizori/5`, async ({ request }) => {
        stored = { ...stored, ...((await request.json()) as object) };
        return HttpResponse.json(stored);
      }),
    );
    setBrowserOnline(true);
    // The service is back but has not had the write yet.
    expect(await apiClient.get("/furnizori/5")).toEqual(withIban);
    expect(await replayOutbox()).toEqual({ synced: 1, failed: 0 });
    // Delivered, it no longer stands over what the service says since.
    stored = { ...stored, iban: "RO77BTRL0000000000000000" };
    expect(await apiClient.get("/furnizori/5")).toEqual({ ...transport, iban: "RO77BTRL0000000000000000" });
  });
});
