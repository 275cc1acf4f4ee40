import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DashboardPage } from "./DashboardPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const summary = {
  invoices_this_month_total: "1200.00",
  invoices_prev_total: "1000.00",
  expenses_this_month_total: "1200.00",
  expenses_prev_total: "1000.00",
  collections_total: "800.00",
  invoices_unpaid_total: "1500.00",
  offers_open_value: "0",
  opportunities_open_value: "0",
  invoices_this_month_count: 3,
  invoices_prev_count: 0,
  invoices_unpaid_count: 1,
  clients_active: 2,
  clients_total: 3,
  offers_open_count: 0,
  opportunities_open_count: 0,
  contracts_active_count: 0,
  efactura_pending_count: 0,
  supplier_invoices_review_count: 0,
  products_below_stock_min_count: 0,
};

interface Options {
  transport?: boolean;
  statsFail?: boolean;
}

function serve({ transport = false, statsFail = false }: Options = {}) {
  const seen = { periods: [] as string[], transportReports: 0, projectStats: 0, ticketStats: 0 };
  service.use(
    http.get(`${BROWSER_API}/dashboard/summary`, ({ request }) => {
      seen.periods.push(new URL(request.url).searchParams.get("period") ?? "");
      return HttpResponse.json(summary);
    }),
    http.get(`${BROWSER_API}/dashboard/timeline`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/oportunitati/pipeline-summary`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/agenda/my-cards`, () =>
      HttpResponse.json([
        { id: 1, title: "Card vechi", priority: "urgent", is_pinned: true, due_date: "2000-01-05", board_id: 4 },
        { id: 2, title: "Card fără tablă", priority: "", is_pinned: false, due_date: null, board_id: null },
      ]),
    ),
    http.get(`${BROWSER_API}/proiecte/stats`, () => {
      seen.projectStats += 1;
      return statsFail ? HttpResponse.json({ detail: "x" }, { status: 500 }) : HttpResponse.json({ active_projects: 2, my_open_tasks: 1, overdue_tasks: 1 });
    }),
    http.get(`${BROWSER_API}/tichete/stats`, () => {
      seen.ticketStats += 1;
      return statsFail ? HttpResponse.json({ detail: "x" }, { status: 500 }) : HttpResponse.json({ open_tickets: 0, sla_breached: 0 });
    }),
    http.get(`${BROWSER_API}/transport/modul/status`, () => HttpResponse.json({ enabled: transport })),
    http.get(`${BROWSER_API}/transport/rapoarte/dashboard`, () => {
      seen.transportReports += 1;
      return HttpResponse.json({
        on_time_pct: 92,
        utilization_pct: null,
        margin_pct: null,
        fleet_utilized: 1,
        fleet_active: 2,
        profit: "-10.00",
        revenue: "100.00",
        cost: "110.00",
        cost_per_km: null,
        trips_total: 0,
        trips_in_progress: 0,
        alerts_unread: 0,
        alerts_critical: 0,
        compliance_expiring_30d: 0,
        by_status: [],
        top_cost_vehicles: [],
        monthly: [],
      });
    }),
  );
  return seen;
}

/** The page under the application's own rule of retrying failed reads, so "never retried" is seen. */
function renderDashboard() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: 2, retryDelay: 0 } } });
  render(
    <QueryClientProvider client={client}>
      <DashboardPage />
    </QueryClientProvider>,
  );
  return client;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the company dashboard", () => {
  it("asks for today first; a period button sends its period and changes heading and comparison", async () => {
    const seen = serve();
    renderDashboard();
    expect(await screen.findByRole("heading", { level: 1, name: "Astăzi" })).toBeInTheDocument();
    expect(screen.getAllByText("vs ieri").length).toBeGreaterThan(0);
    await userEvent.click(screen.getByRole("button", { name: "Trimestrul" }));
    expect(await screen.findByRole("heading", { level: 1, name: "Trimestrul curent" })).toBeInTheDocument();
    expect(screen.getAllByText("vs trimestrul anterior").length).toBeGreaterThan(0);
    expect(seen.periods).toEqual(["today", "quarter"]);
  });

  it("shows rising expenses in red, rising revenue in green and a count out of nothing as new", async () => {
    serve();
    renderDashboard();
    const trends = await screen.findByRole("region", { name: "Tendințe" });
    const badges = within(trends).getAllByText("+20%");
    expect(badges.map((b) => b.getAttribute("data-tone"))).toEqual(["good", "bad"]);
    expect(within(trends).getByText("nou")).toBeInTheDocument();
    expect(screen.getByText("1 factură neîncasată")).toBeInTheDocument();
  });

  it("marks an overdue card red and links cards to their board or the agenda", async () => {
    serve();
    renderDashboard();
    const notes = await screen.findByRole("region", { name: "Notes" });
    const old = await within(notes).findByRole("link", { name: /Card vechi/ });
    expect(old).toHaveAttribute("href", "/agenda/4");
    expect(within(old).getByText("01-05")).toHaveAttribute("data-overdue", "true");
    expect(within(notes).getByRole("link", { name: /Card fără tablă/ })).toHaveAttribute("href", "/agenda");
  });

  it("asks for no transport report while the module is off", async () => {
    const seen = serve({ transport: false });
    renderDashboard();
    await screen.findByRole("heading", { level: 1, name: "Astăzi" });
    await waitFor(() => expect(screen.getByRole("region", { name: "Proiecte & Suport" })).toBeInTheDocument());
    expect(seen.transportReports).toBe(0);
    expect(screen.queryByRole("region", { name: "Transport" })).not.toBeInTheDocument();
  });

  it("reads the transport report once the module is on", async () => {
    const seen = serve({ transport: true });
    renderDashboard();
    const block = await screen.findByRole("region", { name: "Transport" });
    expect(await within(block).findByText("92%")).toHaveClass("text-emerald-600");
    expect(within(block).getByText("-10.00 RON")).toHaveClass("text-red-600");
    expect(within(block).getByText("Nicio cursă.")).toBeInTheDocument();
    expect(seen.transportReports).toBe(1);
  });

  it("hides projects and support when neither counter set arrives, after one request each", async () => {
    const seen = serve({ statsFail: true });
    const client = renderDashboard();
    await screen.findByRole("heading", { level: 1, name: "Astăzi" });
    // A query only settles as failed once its retries are spent.
    for (const key of ["dash-projects-stats", "dash-tickets-stats"]) {
      await waitFor(() => expect(client.getQueryState([key, 1])).toMatchObject({ status: "error", fetchFailureCount: 1 }));
    }
    expect(seen.projectStats).toBe(1);
    expect(seen.ticketStats).toBe(1);
    expect(screen.queryByRole("region", { name: "Proiecte & Suport" })).not.toBeInTheDocument();
  });

  it.each([
    ["/dashboard/timeline", "Tendințe"],
    ["/oportunitati/pipeline-summary", "Pipeline vânzări"],
    ["/agenda/my-cards", "Notes"],
    ["/proiecte/stats", "Proiecte & Suport"],
    ["/tichete/stats", "Proiecte & Suport"],
    ["/transport/rapoarte/dashboard", "Transport"],
  ])("says so in its section when %s cannot be read, with a retry, never an empty or loading section", async (path, section) => {
    serve({ transport: true });
    service.use(http.get(`${BROWSER_API}${path}`, () => HttpResponse.json({ detail: "Citire eșuată." }, { status: 500 })));
    renderDashboard();
    const region = await screen.findByRole("region", { name: section });
    expect(await within(region).findByRole("alert")).toHaveTextContent("Citire eșuată.");
    expect(within(region).getByRole("button", { name: "Încearcă din nou" })).toBeInTheDocument();
    expect(within(region).queryByText(/^(Se încarcă|Nu există date|Nicio oportunitate|Niciun task)/)).not.toBeInTheDocument();
  });

  it("says so when the summary cannot be read", async () => {
    serve();
    service.use(http.get(`${BROWSER_API}/dashboard/summary`, () => HttpResponse.json({ detail: "x" }, { status: 500 })));
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    render(
      <QueryClientProvider client={client}>
        <DashboardPage />
      </QueryClientProvider>,
    );
    expect(await screen.findByText("Eroare la încărcare dashboard.")).toBeInTheDocument();
  });
});
