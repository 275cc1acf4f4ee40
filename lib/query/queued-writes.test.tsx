import { render, screen, waitFor } from "@testing-library/react";
import { useQuery } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { apiClient } from "@/lib/api/client";
import { cashAccountsApi } from "@/lib/api/cash-accounts";
import { eTransportApi } from "@/lib/api/etransport";
import { offersApi } from "@/lib/api/offers";
import { projectsApi, tasksApi } from "@/lib/api/projects";
import { ticketsApi } from "@/lib/api/tickets";
import { driversApi } from "@/lib/api/transport-drivers";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { clearCachedPages } from "@/lib/offline/clear";
import { onOutboxQueued } from "@/lib/offline/outbox";
import { CompanyQueryScope } from "./CompanyQueryScope";
import { createAppQueryClient } from "./query-client";
import { showQueuedWrite } from "./queued-writes";

const server = startTestService();

const projects = [
  { id: 1, code: "P-1", name: "Hală depozit", status: "active" },
  { id: 2, code: "P-2", name: "Birouri", status: "active" },
];
const tickets = [{ id: 4, number: "T-4", subject: "Imprimanta", status: "open" }];
const tasks = [
  { id: 9, title: "Schiță", status: "todo", billable_amount: "100" },
  { id: 10, title: "Fundație", status: "todo", billable_amount: "300" },
];
const driver = { id: 1, full_name: "Ion Pop", phone: "0700000000", license_categories: "B", driving_today_min: 30, trips: [] };
const accounts = { items: [{ id: 3, name: "Casa", is_active: true }, { id: 5, name: "BCR", is_active: true }], count: 2 };
const offers = { items: [{ id: 7, number: "OF-7", status: "sent" }], count: 1 };
const declarations = { items: [{ id: 2, internal_number: "ET-2", status: "draft" }], count: 1 };

/** The service's answers, read once while it answers. */
const answers: Record<string, unknown> = {
  "/proiecte": projects,
  "/tichete?status=open": tickets,
  "/proiecte/1/sarcini": tasks,
  "/transport/soferi/1/detaliu": driver,
  "/conturi-casa": accounts,
  "/conturi-casa?is_active=true": accounts,
  "/oferte?limit=25&offset=0": offers,
  "/etransport?status=draft": declarations,
  "/etransport": declarations,
};

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  server.use(
    http.get(`${DESKTOP_API}/*`, ({ request }) => {
      const url = new URL(request.url);
      const path = url.pathname.replace(/^\/api/, "") + url.search;
      return path in answers ? HttpResponse.json(answers[path] as never) : HttpResponse.json({ detail: "nu" }, { status: 404 });
    }),
  );
});

/** A cache holding each read as the service answered it a moment ago (fresh), one of them by its items only. */
async function heldCache() {
  const client = createAppQueryClient();
  for (const path of Object.keys(answers)) await client.fetchQuery({ queryKey: ["read", path], queryFn: () => apiClient.get(path) });
  await client.fetchQuery({ queryKey: ["accounts-picker"], queryFn: async () => (await apiClient.get<typeof accounts>("/conturi-casa")).items });
  const stop = onOutboxQueued((entry) => showQueuedWrite(client, entry));
  const read = (path: string) => client.getQueryData(["read", path]);
  return { client, read, stop };
}

describe("a write queued while the page holds its records", () => {
  const cases: Array<[what: string, write: () => Promise<unknown>, shown: Record<string, unknown>]> = [
    ["a project renamed, on the projects' list", () => projectsApi.update(1, { name: "Hală Militari" }), { "/proiecte": [{ ...projects[0], name: "Hală Militari" }, projects[1]] }],
    ["a ticket's status, on a list asked by status", () => ticketsApi.update(4, { status: "closed" }), { "/tichete?status=open": [{ ...tickets[0], status: "closed" }] }],
    [
      "a task ticked and its price, on its project's board",
      async () => {
        await tasksApi.update(9, { status: "done" });
        await tasksApi.update(10, { billable_amount: "450" });
      },
      { "/proiecte/1/sarcini": [{ ...tasks[0], status: "done" }, { ...tasks[1], billable_amount: "450" }] },
    ],
    ["a driver's phone and licence, on the driver's own page", () => driversApi.update(1, { phone: "0722111222", license_categories: "B, C, CE" }), { "/transport/soferi/1/detaliu": { ...driver, phone: "0722111222", license_categories: "B, C, CE" } }],
    // What a DELETE does where the service keeps the row.
    [
      "a cash account deactivated: listed inactive, gone from the list of active ones",
      () => cashAccountsApi.delete(3),
      { "/conturi-casa": { items: [{ ...accounts.items[0], is_active: false }, accounts.items[1]], count: 2 }, "/conturi-casa?is_active=true": { items: [accounts.items[1]], count: 1 } },
    ],
    ["an offer cancelled: listed as cancelled", () => offersApi.cancel(7), { "/oferte?limit=25&offset=0": { items: [{ ...offers.items[0], status: "cancelled" }], count: 1 } }],
    [
      "an e-Transport declaration cancelled: listed as cancelled, gone from the drafts",
      () => eTransportApi.cancel(2),
      { "/etransport": { items: [{ ...declarations.items[0], status: "cancelled" }], count: 1 }, "/etransport?status=draft": { items: [], count: 0 } },
    ],
  ];

  it.each(cases)("%s shows at once, and no other read changes", async (_what, write, shown) => {
    const { client, read, stop } = await heldCache();
    const ages = Object.keys(answers).map((path) => client.getQueryState(["read", path])?.dataUpdatedAt);
    setBrowserOnline(false);
    try {
      await write();
    } finally {
      stop();
    }
    for (const path of Object.keys(answers)) expect(read(path), path).toEqual(path in shown ? shown[path] : answers[path]);
    // Still as old as the service's answer: the next focus or mount asks the service as before.
    expect(Object.keys(answers).map((path) => client.getQueryState(["read", path])?.dataUpdatedAt)).toEqual(ages);
  });

  it("shows on a value held as a list's items, and without any copy left on the device", async () => {
    const { client, stop } = await heldCache();
    await clearCachedPages();
    setBrowserOnline(false);
    await cashAccountsApi.update(5, { name: "BCR principal" } as never);
    stop();
    expect(client.getQueryData(["accounts-picker"])).toEqual([accounts.items[0], { ...accounts.items[1], name: "BCR principal" }]);
  });

  it("lays a later write over the first, as the device's copy does", async () => {
    const { read, stop } = await heldCache();
    setBrowserOnline(false);
    await projectsApi.update(1, { name: "Hală Militari" });
    await projectsApi.update(1, { status: "done" });
    stop();
    expect(read("/proiecte")).toEqual([{ ...projects[0], name: "Hală Militari", status: "done" }, projects[1]]);
    expect(await apiClient.get("/proiecte")).toEqual(read("/proiecte"));
  });

  it("leaves another company's cache as it is", async () => {
    const { read, stop } = await heldCache();
    setBrowserOnline(false);
    signIn(undefined, 2);
    await projectsApi.update(1, { name: "Altă firmă" });
    stop();
    expect(read("/proiecte")).toEqual(projects);
  });
});

function ProjectNames() {
  const { data } = useQuery({ queryKey: ["projects"], queryFn: () => projectsApi.list(), staleTime: 60_000 });
  return <p data-testid="names">{data ? data.map((p) => p.name).join(", ") : "…"}</p>;
}

describe("the company's cache on the page", () => {
  it("shows a write the outbox keeps on a list read a moment ago, though the device has no copy left", async () => {
    render(
      <CompanyQueryScope>
        <ProjectNames />
      </CompanyQueryScope>,
    );
    await waitFor(() => expect(screen.getByTestId("names").textContent).toBe("Hală depozit, Birouri"));
    await clearCachedPages();
    setBrowserOnline(false);
    await projectsApi.update(2, { name: "Birouri Pipera" });
    await waitFor(() => expect(screen.getByTestId("names").textContent).toBe("Hală depozit, Birouri Pipera"));
  });
});
