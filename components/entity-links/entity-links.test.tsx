import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ActivityTimeline } from "./ActivityTimeline";
import { RelatedLinksPanel } from "./RelatedLinksPanel";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the related records panel", () => {
  it("drops empty groups, links clients to the list and removes only links that can be removed", async () => {
    const removed: string[] = [];
    let groups = [
      { type: "offer", items: [] },
      { type: "client", items: [{ type: "client", id: 4, label: "Alfa", subtitle: "", status: "" }] },
      { type: "invoice", items: [{ type: "invoice", id: 9, label: "FCT-9", subtitle: "120 RON", status: "unpaid", link_id: 33 }] },
    ];
    service.use(
      http.get(`${BROWSER_API}/legaturi/project/1/related`, () => HttpResponse.json(groups)),
      http.delete(`${BROWSER_API}/legaturi/:id`, ({ params }) => {
        removed.push(String(params.id));
        groups = groups.filter((g) => g.type !== "invoice");
        return new HttpResponse(null, { status: 204 });
      }),
    );
    renderPage(<RelatedLinksPanel entityType="project" entityId={1} />);
    expect(await screen.findByText("Clienți")).toBeInTheDocument();
    expect(screen.queryByText("Oferte")).not.toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Alfa" })).toHaveAttribute("href", "/clienti");
    expect(screen.getByText("unpaid")).toHaveClass("bg-emerald-100");
    expect(screen.getAllByTitle("Șterge legătura")).toHaveLength(1);
    await userEvent.click(screen.getByTitle("Șterge legătura"));
    await waitFor(() => expect(removed).toEqual(["33"]));
    expect(toasts.success).toHaveBeenCalledWith("Legătură ștearsă.");
    await waitFor(() => expect(screen.queryByText("Facturi")).not.toBeInTheDocument());
  });

  it.each(["__proto__", "hasOwnProperty", "toString", "constructor"])("shows a link of the type %j as plain text, neither crashing nor linking", async (type) => {
    service.use(
      http.get(`${BROWSER_API}/legaturi/project/1/related`, () =>
        HttpResponse.json([
          { type, items: [{ type, id: 7, label: "Ciudat", subtitle: "", status: type }] },
          { type: "client", items: [{ type: "client", id: 4, label: "Alfa", subtitle: "", status: "" }] },
        ]),
      ),
      http.get(`${BROWSER_API}/legaturi/project/1/timeline`, () =>
        HttpResponse.json([{ action: type, context: null, success: true, occurred_at: new Date().toISOString(), user: "Ana" }]),
      ),
    );
    renderPage(
      <>
        <RelatedLinksPanel entityType="project" entityId={1} />
        <ActivityTimeline entityType="project" entityId={1} />
      </>,
    );
    expect(await screen.findByText("Ciudat")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 3, name: type })).toBeInTheDocument();
    expect(screen.queryByRole("link", { name: "Ciudat" })).not.toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Alfa" })).toHaveAttribute("href", "/clienti");
    for (const link of screen.getAllByRole("link")) expect(link.getAttribute("href")).not.toMatch(/object|function|undefined|false/);
    // The group's heading, the item's status and the timeline's event all read the raw value.
    await waitFor(() => expect(screen.getAllByText(type)).toHaveLength(3));
  });

  it("says so when nothing is linked", async () => {
    service.use(http.get(`${BROWSER_API}/legaturi/ticket/2/related`, () => HttpResponse.json([{ type: "client", items: [] }])));
    renderPage(<RelatedLinksPanel entityType="ticket" entityId={2} />);
    expect(await screen.findByText("Nicio conexiune încă.")).toBeInTheDocument();
  });
});

it("the timeline asks for 50 events and names the new stage", async () => {
  const asked: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/legaturi/opportunity/4/timeline`, ({ request }) => {
      asked.push(new URL(request.url).search);
      return HttpResponse.json([{ action: "opportunity.stage_change", context: { new_stage: "won" }, success: true, occurred_at: new Date().toISOString(), user: "Ana" }]);
    }),
  );
  renderPage(<ActivityTimeline entityType="opportunity" entityId={4} />);
  const item = await screen.findByRole("listitem");
  expect(within(item).getByText("Stadiu schimbat → won")).toBeInTheDocument();
  expect(within(item).getByText("acum · Ana")).toBeInTheDocument();
  expect(asked).toEqual(["?limit=50"]);
});
