import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Notification } from "@/lib/api/notifications";
import { DESKTOP_API, enterDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { FakeShell } from "@/lib/desktop/fake-bridge";
import { createAppQueryClient } from "@/lib/query/query-client";
import { useNotificationFeed } from "@/lib/notifications/queries";
import { NotificationBell } from "./notification-bell";
import { NotificationPanel } from "./notification-panel";

const push = vi.fn();
vi.mock("next/navigation", () => ({ usePathname: () => "/dashboard", useRouter: () => ({ push, replace: vi.fn() }) }));

const server = startTestService();

let feed: Notification[];
let unread: number;
let calls: { feed: number; count: number; marked: string[] };
let shell: FakeShell;

function note(id: number, fields: Partial<Notification> = {}): Notification {
  return { id, title: `Titlu ${id}`, message: `Mesaj ${id}`, is_read: false, created_at: new Date().toISOString(), ...fields };
}

function serve() {
  server.use(
    http.get(`${DESKTOP_API}/notificari/feed`, ({ request }) => {
      calls.feed += 1;
      const url = new URL(request.url);
      expect(url.search).toBe("?unread_only=false&limit=30");
      return HttpResponse.json(feed);
    }),
    http.get(`${DESKTOP_API}/notificari/numar-necitite`, () => {
      calls.count += 1;
      return HttpResponse.json({ unread });
    }),
    http.post(`${DESKTOP_API}/notificari/:id/citit`, ({ params }) => {
      calls.marked.push(String(params.id));
      return new HttpResponse(null, { status: 204 });
    }),
    http.post(`${DESKTOP_API}/notificari/citeste-tot`, () => {
      calls.marked.push("all");
      return new HttpResponse(null, { status: 204 });
    }),
  );
}

function renderBell() {
  const client = createAppQueryClient();
  render(
    <QueryClientProvider client={client}>
      <NotificationBell />
    </QueryClientProvider>,
  );
  return client;
}

function setVisibility(state: "visible" | "hidden") {
  Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

function notifyCalls() {
  return shell.calls.filter((c) => c.command === "plugin:notification|notify").map((c) => c.args.options);
}

describe("notification bell", () => {
  beforeEach(async () => {
    await resetWorld();
    push.mockReset();
    shell = enterDesktop();
    shell.answer("plugin:notification|is_permission_granted", true);
    shell.answer("plugin:notification|notify", null);
    signIn();
    feed = [];
    unread = 0;
    calls = { feed: 0, count: 0, marked: [] };
    serve();
  });

  afterEach(() => {
    vi.useRealTimers();
    setVisibility("visible");
  });

  it.each([
    [0, null],
    [7, "7"],
    [99, "99"],
    [100, "99+"],
  ])("with %i unread the badge shows %j", async (count, text) => {
    unread = count;
    renderBell();
    await waitFor(() => expect(calls.count).toBe(1));
    if (text === null) {
      await waitFor(() => expect(screen.queryByTestId("notifications-badge")).toBeNull());
    } else {
      expect(await screen.findByTestId("notifications-badge")).toHaveTextContent(text);
    }
  });

  it("asks nothing and shows no badge while no company is selected", async () => {
    signIn(undefined, null);
    renderBell();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(calls).toEqual({ feed: 0, count: 0, marked: [] });
    expect(screen.queryByTestId("notifications-badge")).toBeNull();
  });

  it("lists the feed, marks a clicked unread item read and opens its record, refetching count and feed", async () => {
    const user = userEvent.setup();
    unread = 2;
    feed = [
      note(2, { title: "Ofertă acceptată", entity_type: "offer", entity_id: 7, action_url: null }),
      note(1, { title: "Facturi restante", entity_type: "invoice", entity_id: 12, action_url: "/facturi?status=overdue", is_read: true }),
    ];
    renderBell();
    await waitFor(() => expect(calls.feed).toBe(1));
    await user.click(screen.getByRole("button", { name: "Notificări" }));
    expect(await screen.findByText("Notificări", { selector: "h2" })).toBeInTheDocument();
    expect(screen.getByText("Marchează tot citit")).toBeInTheDocument();
    expect(screen.getAllByText("acum")).toHaveLength(2);

    await user.click(screen.getByText("Ofertă acceptată"));
    expect(push).toHaveBeenCalledWith("/oferte?highlight=7");
    await waitFor(() => expect(calls.marked).toEqual(["2"]));
    await waitFor(() => expect(calls.feed).toBe(2));
    expect(calls.count).toBe(2);
    expect(screen.queryByText("Ofertă acceptată")).toBeNull();

    // A read item with its own address: not marked again, address kept as is.
    await user.click(screen.getByRole("button", { name: "Notificări" }));
    await user.click(await screen.findByText("Facturi restante"));
    expect(push).toHaveBeenLastCalledWith("/facturi?status=overdue");
    expect(calls.marked).toEqual(["2"]);
  });

  it("says so when the feed is empty, and offers no mark-all without unread items", async () => {
    const user = userEvent.setup();
    renderBell();
    await waitFor(() => expect(calls.feed).toBe(1));
    await user.click(screen.getByRole("button", { name: "Notificări" }));
    expect(await screen.findByText("Nicio notificare.")).toBeInTheDocument();
    expect(screen.queryByText("Marchează tot citit")).toBeNull();
  });

  it("marks everything read and refetches both", async () => {
    const user = userEvent.setup();
    unread = 3;
    feed = [note(1)];
    renderBell();
    await user.click(screen.getByRole("button", { name: "Notificări" }));
    await user.click(await screen.findByText("Marchează tot citit"));
    await waitFor(() => expect(calls.marked).toEqual(["all"]));
    await waitFor(() => expect(calls.count).toBe(2));
    expect(calls.feed).toBe(2);
  });

  it("polls every 45 s while the page is visible and rests while it is hidden", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    renderBell();
    await waitFor(() => expect(calls.feed).toBe(1));
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    await waitFor(() => expect(calls.feed).toBe(2));
    expect(calls.count).toBe(2);

    act(() => setVisibility("hidden"));
    await act(() => vi.advanceTimersByTimeAsync(3 * 45_000));
    expect(calls.feed).toBe(2);
    expect(calls.count).toBe(2);

    act(() => setVisibility("visible"));
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    await waitFor(() => expect(calls.feed).toBeGreaterThanOrEqual(3));
  });

  it("raises one system notification per new unread item, none for the first feed or a read arrival", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    feed = [note(1, { title: "Veche" })];
    renderBell();
    await waitFor(() => expect(calls.feed).toBe(1));

    feed = [note(2, { title: "Factură plătită", message: "Alfa SRL a plătit FCT-0042." }), ...feed];
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    await waitFor(() => expect(notifyCalls()).toHaveLength(1));
    expect(notifyCalls()[0]).toEqual({ title: "Factură plătită", body: "Alfa SRL a plătit FCT-0042." });

    await act(() => vi.advanceTimersByTimeAsync(45_000));
    await waitFor(() => expect(calls.feed).toBe(3));
    feed = [note(3, { is_read: true }), ...feed];
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    await waitFor(() => expect(calls.feed).toBe(4));
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(notifyCalls()).toHaveLength(1);
  });

  it("shows a failed feed as a failure with a retry, drawn late without asking the feed again", async () => {
    const user = userEvent.setup();
    let failing = true;
    server.use(
      http.get(`${DESKTOP_API}/notificari/feed`, () => {
        calls.feed += 1;
        return failing ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json([note(1, { title: "Ofertă acceptată" })]);
      }),
    );
    // The panel's code arrives after the bell's read of the feed has failed, as on a slow load.
    function LateBell() {
      const feed = useNotificationFeed();
      const [drawn, setDrawn] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setDrawn(true)} disabled={!feed.isError}>
            Desenează
          </button>
          {drawn ? <NotificationPanel open onOpenChange={() => undefined} anchorRef={{ current: null }} unreadCount={0} feed={feed} onOpenItem={() => undefined} /> : null}
        </>
      );
    }
    render(
      <QueryClientProvider client={createAppQueryClient()}>
        <LateBell />
      </QueryClientProvider>,
    );
    await waitFor(() => expect(screen.getByRole("button", { name: "Desenează" })).toBeEnabled(), { timeout: 5_000 });
    expect(calls.feed).toBe(2);
    await user.click(screen.getByRole("button", { name: "Desenează" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Eroare la încărcare.");
    expect(screen.queryByText("Nicio notificare.")).toBeNull();
    expect(calls.feed).toBe(2);

    failing = false;
    await user.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText("Ofertă acceptată")).toBeInTheDocument();
    expect(calls.feed).toBe(3);
  });
});
