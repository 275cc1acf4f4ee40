import path from "node:path";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { apiClient } from "@/lib/api/client";
import { agendaApi } from "@/lib/api/agenda";
import { opportunitiesApi } from "@/lib/api/opportunities";
import { tasksApi } from "@/lib/api/projects";
import { offersApi } from "@/lib/api/offers";
import { recipesApi, type RecipeInput } from "@/lib/api/production";
import { stockCountsApi } from "@/lib/api/stock-counts";
import { suppliersApi } from "@/lib/api/suppliers";
import { teamApi } from "@/lib/api/team";
import { cashAccountsApi } from "@/lib/api/cash-accounts";
import { eTransportApi } from "@/lib/api/etransport";
import { driversApi } from "@/lib/api/transport-drivers";
import { surveyWrites, type ListField, type WriteCall } from "@/lib/api/write-survey";
import { alice, DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { listChangeOf, withQueuedWrite, writeCachedGet } from "./cached-get";
import type { OutboxEntry } from "./outbox-entry";
import { deleteLeaves, recordKey, unlistsKept, writeTarget } from "./record-reads";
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
        // The service keeps a deleted supplier, inactive: the pickers and the active register drop it.
        record: { ...transport, is_active: false },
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

describe("a list inside a queued write, as the record's reads show it", () => {
  const line = (id: number, product: string, counted: string | null) => ({ id, product_code: product, product_name: `Produs ${product}`, unit: "buc", system_quantity: "10", counted_quantity: counted });
  const count = { id: 4, number: "INV-0004", count_date: "2026-12-20", warehouse_code: "DEP", status: "draft", items: [line(41, "A", null), line(42, "B", null), line(43, "C", "3")] };

  it("lays a stock count's counted lines over their own lines, twice, and keeps the others and the count of lines", async () => {
    await writeCachedGet("/inventariere/4", count, companyA);
    await writeCachedGet("/inventariere?limit=25&offset=0", { items: [count], count: 1 }, companyA);
    await stockCountsApi.update(4, { items: [{ item_id: 41, counted_quantity: 8 }] });
    await stockCountsApi.update(4, { items: [{ item_id: 42, counted_quantity: 12 }] });
    const shown = [line(41, "A", null), line(42, "B", null), line(43, "C", "3")].map((l) => ({ ...l, counted_quantity: ({ 41: 8, 42: 12 } as Record<number, unknown>)[l.id] ?? l.counted_quantity }));
    expect((await stockCountsApi.get(4)).items).toEqual(shown);
    expect((await stockCountsApi.list({ limit: 25, offset: 0 })).items[0].items).toEqual(shown);
    // What the service is sent stays what the dialog sent: the lines it changed.
    expect((await listOutboxFor(companyA)).map((entry) => entry.body)).toEqual([{ items: [{ item_id: 41, counted_quantity: 8 }] }, { items: [{ item_id: 42, counted_quantity: 12 }] }]);
  });

  it("lays a recipe's new ingredient list over the old one, each line of the same product keeping its name and costing", async () => {
    const ingredient = (id: number, product: number, quantity: string) => ({ id, product_id: product, product_name: `Produs ${product}`, quantity_per_unit: quantity, unit: "g", waste_pct: "0", notes: "", convertible: true, line_cost: "1.50" });
    const recipe = { id: 2, name: "Pâine", finished_product_id: 9, finished_product_name: "Pâine albă", yield_quantity: "1", yield_unit: "buc", ingredients: [ingredient(21, 5, "500"), ingredient(22, 6, "10")] };
    await writeCachedGet("/retete/2", recipe, companyA);
    await writeCachedGet("/retete?limit=25&offset=0", { items: [recipe], count: 1 }, companyA);
    const body = (quantities: Array<[product: number, quantity: number]>): RecipeInput =>
      ({ name: "Pâine", finished_product_id: 9, yield_quantity: 1, yield_unit: "buc", portion_weight_g: 0, labor_hours: 0, labor_rate_per_hour: 0, overhead_pct: 0, waste_pct: 0, target_margin_pct: 0, ingredients: quantities.map(([product_id, quantity_per_unit]) => ({ product_id, quantity_per_unit, unit: "g", waste_pct: 0, notes: "" })) });
    await recipesApi.update(2, body([[5, 550], [6, 10]]));
    // The second edit drops a line and adds a product the recipe did not have.
    await recipesApi.update(2, body([[5, 550], [7, 2]]));
    const rows = (await recipesApi.list({ limit: 25, offset: 0 })).items[0].ingredients;
    // A kept line shows the quantity in the read's own type (text); a new one as it was sent.
    expect(rows.map((i) => [i.product_id, i.product_name, i.convertible, i.line_cost, i.quantity_per_unit])).toEqual([
      [5, "Produs 5", true, "1.50", "550"],
      [7, undefined, undefined, undefined, 2],
    ]);
    expect((await recipesApi.get(2)).ingredients).toEqual(rows);
  });

  it("shows an offer's lines written on their own path over the offer", async () => {
    const offer = { id: 3, number: "OF-3", status: "sent", items: [{ id: 31, name: "Site", quantity: 1, unit_price: 100 }] };
    await writeCachedGet("/oferte/3", offer, companyA);
    await offersApi.replaceItems(3, [{ id: 31, name: "Site", quantity: 2, unit_price: 100 }, { name: "Hosting", quantity: 1, unit_price: 20 }] as never);
    expect((await offersApi.get(3)).items).toEqual([{ id: 31, name: "Site", quantity: 2, unit_price: 100 }, { name: "Hosting", quantity: 1, unit_price: 20 }]);
  });

  it("never lays a list whose lines the record's lines do not hold, named by no declaration", () => {
    const entry = (body: unknown): OutboxEntry => ({ id: "e", tempId: "e", method: "PATCH", path: "/necunoscut/1", body, createdAt: 0, userId: "7", companyId: "1" });
    const record = { id: 1, lines: [{ id: 1, name: "A" }, { id: 2, name: "B" }] };
    expect(withQueuedWrite(record, entry({ lines: [{ line_id: 1, name: "X" }] }), "/necunoscut/1")).toEqual(record);
    // A list of the record's own lines is the new list, a line of the same id keeping what it had.
    expect(withQueuedWrite({ ...record, lines: [{ id: 1, name: "A", total: 5 }] }, entry({ lines: [{ id: 1, name: "X" }] }), "/necunoscut/1")).toEqual({ id: 1, lines: [{ id: 1, name: "X", total: 5 }] });
    // A field the record's lines happen to lack (a discount left out at 0) is no sign of another list.
    expect(withQueuedWrite(record, entry({ lines: [{ id: 2, name: "Y", discount_percent: 5 }] }), "/necunoscut/1")).toEqual({ id: 1, lines: [{ id: 2, name: "Y", discount_percent: 5 }] });
    // A list of plain values is the new list.
    expect(withQueuedWrite({ id: 1, tags: ["a", "b"] }, entry({ tags: ["c"] }), "/necunoscut/1")).toEqual({ id: 1, tags: ["c"] });
  });
});

// Every write of lib/api that waits in the outbox with a list in its body, read from the source:
// a new one is held to these rules the day it is written, without being named here.
describe("every queued write with a list in its body, over a read of its record", () => {
  const survey = surveyWrites();
  const laidOnRecord = (call: WriteCall) =>
    call.where.startsWith("lib/api/") &&
    (call.options.queueOffline ?? "").split("|").includes("true") &&
    (call.method === "PATCH" || call.method === "PUT" || call.options.showsOnRead === "true" || writeTarget(call.path).part !== null);
  const cases = survey.filter((call) => call.lists.length > 0 && laidOnRecord(call)).flatMap((call) => call.lists.map((list) => [`${call.name} ${list.field}`, call, list] as const));

  const loadApiObjects = async () => {
    for (const file of new Set(cases.map(([, call]) => call.where.split(":")[0]))) await import(/* @vite-ignore */ path.resolve(__dirname, "../..", file));
  };

  it("finds the writes it must hold", async () => {
    expect(cases.map(([name]) => name)).toEqual(expect.arrayContaining(["stockCountsApi.update items", "recipesApi.update ingredients", "offersApi.replaceItems items"]));
    // Each API object declares its reads when it loads.
    await loadApiObjects();
  });

  it.each(cases)("%s", async (_name, call, list: ListField) => {
    await loadApiObjects();
    const target = writeTarget(call.path);
    const entry = (body: unknown): OutboxEntry => ({ id: "e", tempId: "e", method: call.method as OutboxEntry["method"], path: call.path, body, createdAt: 0, userId: "7", companyId: "1" });
    const shown = (record: Record<string, unknown>, body: unknown) => withQueuedWrite(record, entry(body), target.record) as Record<string, unknown>;

    if (list.lineFields === null) {
      expect(shown({ id: 7, [list.field]: ["old 1", "old 2"] }, { [list.field]: ["new"] })[list.field], "a list of values is the new list").toEqual(["new"]);
      return;
    }
    const sentFields = list.lineFields;
    // The record's lines as its read has them: the answer's lines, else the body's own.
    const heldFields = [...new Set(["id", ...(call.answerLists.find((held) => held.field === list.field)?.lineFields || sentFields)])];
    const held = (n: number) => Object.fromEntries(heldFields.map((field) => [field, field === "id" ? n : `${field} ${n}`]));
    const record = { id: 7, [list.field]: [held(1), held(2)] };
    const probe = Object.fromEntries(sentFields.map((field) => [field, `${field} sent`]));
    const change = listChangeOf(target.collection, list.field, [probe], record[list.field] as unknown[]);

    if ("ignored" in change) {
      // Only a declaration leaves a record's list unshown: the next edit built from the read would drop this one.
      expect(sentFields.every((field) => heldFields.includes(field)), `${call.name}: its ${list.field} are not the record's lines; declare how they change it`).toBe(false);
      expect(shown(record, { [list.field]: [probe] })).toEqual(record);
      expect.fail(`${call.name}: ${list.field} is laid nowhere; declare how the write changes the record's list`);
    }
    if ("lines" in change) {
      const key = change.key ?? "id";
      expect(sentFields, `${call.name}: its lines name theirs by ${change.lines}`).toContain(change.lines);
      expect(heldFields, `${call.name}: the record's lines are named by ${key}`).toContain(key);
      const sent = { ...probe, [change.lines]: held(1)[key] };
      const { [change.lines]: _named, ...changed } = sent;
      expect(shown(record, { [list.field]: [sent] })[list.field]).toEqual([{ ...held(1), ...changed }, held(2)]);
      return;
    }
    // The body's list is the new list: in the record's own terms, and keeping what the service
    // added to the lines it had, when there is anything such.
    expect(sentFields.filter((field) => !heldFields.includes(field)), `${call.name}: its ${list.field} hold fields the record's lines lack`).toEqual([]);
    const added = heldFields.filter((field) => !sentFields.includes(field) && field !== "id");
    if (added.length === 0) {
      expect(shown(record, { [list.field]: [probe] })[list.field]).toEqual([change.match && sentFields.includes(change.match) ? { ...held(1), ...probe, [change.match]: probe[change.match] } : probe]);
      return;
    }
    expect(change.match !== undefined && sentFields.includes(change.match) && heldFields.includes(change.match), `${call.name}: its ${list.field} would lose ${added.join(", ")}; declare how its lines are matched`).toBe(true);
    const match = change.match as string;
    const sent = { ...probe, [match]: held(2)[match] };
    expect(shown(record, { [list.field]: [sent] })[list.field]).toEqual([{ ...held(2), ...sent }]);
  });
});

// A cancel of lib/api, read from the source: the service keeps the row, so its lists keep it too.
describe("every queued cancel, over the lists of its records", () => {
  const cancels = surveyWrites().filter((call) => call.where.startsWith("lib/api/") && call.method === "DELETE" && /\.cancel$/.test(call.name));

  it("finds the cancels", () => {
    expect(cancels.map((call) => call.name)).toEqual(expect.arrayContaining(["offersApi.cancel", "eTransportApi.cancel", "stockCountsApi.cancel"]));
  });

  it.each(cancels.map((call) => [call.name, call] as const))("%s", async (_name, call) => {
    await import(/* @vite-ignore */ path.resolve(__dirname, "../..", call.where.split(":")[0]));
    const target = writeTarget(call.path);
    const entry: OutboxEntry = { id: "e", tempId: "e", method: "DELETE", path: call.path, createdAt: 0, userId: "7", companyId: "1" };
    const rows = { items: [{ id: Number(target.id), status: "draft", is_active: true }, { id: 8, status: "draft", is_active: true }], count: 2 };
    const shown = withQueuedWrite(rows, entry, target.collection as string) as typeof rows;
    expect(shown.count, `${call.name}: the service keeps a cancelled row; declare what its DELETE leaves`).toBe(2);
    expect(shown.items[1]).toEqual(rows.items[1]);
    expect(shown.items[0]).not.toEqual(rows.items[0]);
  });
});

// The DELETEs of lib/api whose record the service removes; every other one declares what it
// leaves, so a new DELETE is held to it the day it is written, without being named here.
const REMOVED = new Set([
  "/facturi/7/permanent", "/oferte/7/permanent", "/contracte/7/permanent",
  "/facturi-recurente/7", "/plati/7", "/chitante/7", "/serii/7", "/uploads/7", "/legaturi/7",
  "/contracte-comentarii/7", "/oportunitati/7", "/oportunitati/7/comentarii/7", "/oportunitati/7/assignees/7",
  "/proiecte/7", "/proiecte/7/membri/7", "/proiecte/7/colaboratori/7", "/sarcini/7", "/tichete/7", "/echipament/7", "/colaboratori/7",
  "/agenda/boards/7", "/agenda/boards/7/members/7", "/agenda/lists/7", "/agenda/labels/7", "/agenda/cards/7",
  "/agenda/cards/7/assignees/7", "/agenda/cards/7/labels/7", "/agenda/checklist/7", "/agenda/comments/7", "/agenda/cards/7/links/7",
  "/hr/angajati/7/documente/7", "/hr/departamente/7", "/hr/posturi/7", "/hr/concedii/7",
  "/agricultura/campanii/7", "/agricultura/lucrari/7", "/agricultura/lucrari/7/inputuri/7", "/agricultura/harta/overlay/7",
  "/transport/devize/7", "/transport/cmr/7", "/transport/expeditii/7", "/transport/expeditii/7/linii/7", "/transport/expeditii/7/curse/7",
  "/transport/expeditii/7/pick-tasks/7", "/transport/cheltuieli/7", "/transport/conformitate/document/7", "/transport/curse/7/costuri/7",
  "/transport/transportatori/tarife/7", "/transport/securitate/dispozitive/7", "/transport/cold-chain/profiluri/7",
  "/transport/burse/integrari/7", "/transport/burse/oferte/7", "/transport/personal/dispecer/7",
  "/integrations/smtp/config", "/integrations/open-banking/connections/7", "/team/members/7", "/team/roles/7",
  "/admin/tenants/7?hard=true", "/admin/tenants/7/users/7", "/admin/platform-admins/7", "/admin/docs/override",
]);

/** The paths a DELETE call sends: its own when written in place, else as its API objects build it. */
async function sentPaths(call: WriteCall): Promise<string[]> {
  const module = (await import(/* @vite-ignore */ path.resolve(__dirname, "../..", call.where.split(":")[0]))) as Record<string, unknown>;
  if (call.pathHead.startsWith("/")) return [call.path];
  const stubs = (["get", "post", "put", "patch", "delete"] as const).map((method) => vi.spyOn(apiClient, method).mockResolvedValue(undefined as never));
  const name = call.name.split(".").pop() as string;
  const visit = async (value: unknown, depth: number): Promise<void> => {
    if (value === null || typeof value !== "object" || depth > 2) return;
    const own = (value as Record<string, unknown>)[name];
    if (typeof own === "function") await Promise.resolve((own as (...args: unknown[]) => unknown)(7, 7, 7)).catch(() => undefined);
    for (const inner of Object.values(value)) await visit(inner, depth + 1);
  };
  try {
    for (const value of Object.values(module)) await visit(value, 0);
    return [...new Set(stubs[4].mock.calls.map(([sent]) => String(sent)))];
  } finally {
    stubs.forEach((stub) => stub.mockRestore());
  }
}

describe("every queued DELETE, over the lists of its records", () => {
  const deletes = surveyWrites().filter((call) => call.where.startsWith("lib/api/") && call.method === "DELETE");

  it("finds the DELETEs, built in place or by a shared maker", async () => {
    expect(deletes.map((call) => call.name)).toEqual(expect.arrayContaining(["productsApi.deactivate", "clientsApi.remove", "vehiclesApi.deactivate", "hrApi.employees.deactivate"]));
    const sent: string[] = [];
    // One after another: each stubs the client for its own calls.
    for (const call of deletes) sent.push(...(await sentPaths(call)));
    expect(sent).toEqual(expect.arrayContaining(["/agricultura/parcele/7", "/agricultura/campanii/7", "/admin/tenants/7?hard=true"]));
    // Each removal named is still a DELETE of the API objects.
    expect(sent).toEqual(expect.arrayContaining([...REMOVED]));
  });

  it.each(deletes.map((call) => [`${call.name} (${call.where})`, call] as const))("%s", async (_name, call) => {
    const paths = await sentPaths(call);
    expect(paths.length, `${call.name}: its path is found`).toBeGreaterThan(0);
    for (const sent of paths) {
      const target = writeTarget(sent);
      const collection = target.collection as string;
      const leaves = target.part === null ? deleteLeaves(target.collection) : undefined;
      const entry: OutboxEntry = { id: "e", tempId: "e", method: "DELETE", path: sent, createdAt: 0, userId: "7", companyId: "1" };
      const key = recordKey(collection);
      const rows = { items: [{ [key]: Number(target.id) || target.id, status: "draft", is_active: true }, { [key]: 8, status: "draft", is_active: true }], count: 2 };
      const shown = (read: string) => withQueuedWrite(rows, entry, read) as typeof rows;
      if (REMOVED.has(sent)) {
        expect(leaves, `${sent}: the service removes it; it leaves nothing`).toBeUndefined();
        expect(shown(collection)).toEqual({ items: [rows.items[1]], count: 1 });
        continue;
      }
      expect(leaves, `${sent}: declare what its DELETE leaves, or list it among the removed`).toBeDefined();
      const kept = { ...rows.items[0], ...leaves };
      expect(shown(collection)).toEqual(unlistsKept(collection, collection) ? { items: [rows.items[1]], count: 1 } : { items: [kept, rows.items[1]], count: 2 });
      // A list asking for what the row no longer is leaves it out, as the service's would.
      for (const [field, value] of Object.entries(leaves ?? {})) expect(shown(`${collection}?${field}=${String(rows.items[0][field])}`).count, `${sent} ${field}`).toBe(1);
      expect(withQueuedWrite({ ...rows.items[0] }, entry, target.record)).toEqual(kept);
    }
  });
});

describe("a DELETE's kept row, over the reads that list only what it no longer is", () => {
  const entry = (sent: string): OutboxEntry => ({ id: "e", tempId: "e", method: "DELETE", path: sent, createdAt: 0, userId: "7", companyId: "1" });
  const rows = [{ id: 3, name: "A", is_active: true }, { id: 4, name: "B", is_active: true }];
  const inactive = { id: 3, name: "A", is_active: false };

  it.each([
    // Asked for the active ones only: the deactivated row goes, as the service would leave it out.
    ["an employee in the active list", "/hr/angajati/3", "/hr/angajati?active_only=true", [rows[1]]],
    ["an employee in the whole list", "/hr/angajati/3", "/hr/angajati?active_only=false", [inactive, rows[1]]],
    ["an employee in the list without a filter", "/hr/angajati/3", "/hr/angajati?q=A", [inactive, rows[1]]],
    ["a vehicle among the active ones", "/transport/vehicule/3", "/transport/vehicule?active_only=true&limit=50", [rows[1]]],
    ["a maintenance plan in the whole list", "/transport/mentenanta/planuri/3", "/transport/mentenanta/planuri?active_only=false", [inactive, rows[1]]],
    ["a template among the active ones", "/sabloane-oferte/3", "/sabloane-oferte?active_only=true", [rows[1]]],
    ["a parcel in the whole list", "/agricultura/parcele/3", "/agricultura/parcele?limit=50", [inactive, rows[1]]],
    ["a parcel among the active ones", "/agricultura/parcele/3", "/agricultura/parcele?active_only=true", [rows[1]]],
    ["a customer asked as active", "/clienti/3", "/clienti?is_active=true", [rows[1]]],
    ["a customer asked as inactive", "/clienti/3", "/clienti?is_active=false", [inactive, rows[1]]],
    // The pickers list active suppliers; the register lists them all.
    ["a supplier in a picker", "/furnizori/3", "/furnizori?q=A", [rows[1]]],
    ["a supplier in the register", "/furnizori/3", "/furnizori/full?limit=50", [inactive, rows[1]]],
    ["a carrier, listed only while active", "/transport/transportatori/3", "/transport/transportatori", [rows[1]]],
    ["a product in the catalogue", "/produse/3", "/produse?limit=50", [inactive, rows[1]]],
  ])("%s", async (_name, sent, read, want) => {
    await import("@/lib/api/hr");
    await Promise.all(["vehicles", "maintenance", "offers", "agriculture", "clients", "suppliers", "carriers", "products"].map((file) => import(/* @vite-ignore */ path.resolve(__dirname, "../api", `${file}.ts`))));
    expect(withQueuedWrite({ items: rows, count: 2 }, entry(sent), read)).toEqual({ items: want, count: want.length });
  });
});
