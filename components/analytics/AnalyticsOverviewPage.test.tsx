import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { AnalyticsOverviewPage } from "./AnalyticsOverviewPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function overview(target: { target: string; current: string; progress: number }) {
  return {
    sales: { net: "1150", gross: "1391.5", incasat: "900", de_incasat: "491.5", nr_facturi: 4, trend: [] },
    compare: { sales_net: "1000", offers_conversion: 40 },
    offers: { total: 8, won: 3, value: "5000", conversion_rate: 42.5, by_status: {} },
    opportunities: { open: 2, win_rate: 50, weighted_value: "2500", pipeline_value: "5000", by_stage: {} },
    projects: { active: 0, active_budget: "0", tasks_overdue: 0, by_status: {} },
    receivables: { total: "0", buckets: { b0_30: "0", b31_60: "0", b61_90: "0", b90p: "0" } },
    target,
    by_agent: [],
    ai_available: true,
    suggestions: [{ title: "Sfat de bază", detail: "Detaliu", impact: "mediu" }],
  };
}

function serve(target = { target: "0", current: "0", progress: 0 }) {
  const seen = { periods: [] as string[] };
  service.use(
    http.get(`${BROWSER_API}/insights/overview`, ({ request }) => {
      seen.periods.push(new URL(request.url).search);
      return HttpResponse.json(overview(target));
    }),
    http.get(`${BROWSER_API}/insights/cashflow`, () => HttpResponse.json({ opening_balance: "100", min_projected: "50", rows: [] })),
    http.post(`${BROWSER_API}/insights/ai-advice`, () =>
      HttpResponse.json({ advice: [{ title: "Sfat din reguli", detail: "D", impact: "scazut" }], source: "heuristic", generated_at: new Date().toISOString() }),
    ),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the analytics overview", () => {
  it("shows the figures with their changes and hides the target without one", async () => {
    const seen = serve();
    renderPage(<AnalyticsOverviewPage />);
    expect(await screen.findByText("15% vs perioada anterioară")).toBeInTheDocument();
    expect(screen.getByText("2.5% pp vs anterior")).toBeInTheDocument();
    expect(screen.queryByText("Țintă lunară de venit")).not.toBeInTheDocument();
    expect(seen.periods[0]).toMatch(/^\?date_from=\d{4}-\d{2}-01&date_to=\d{4}-\d{2}-\d{2}$/);
  });

  it("fills the target bar completely and in green at 130 %", async () => {
    serve({ target: "40000", current: "52000", progress: 130 });
    renderPage(<AnalyticsOverviewPage />);
    expect(await screen.findByText("52.000 / 40.000 RON · 130%")).toBeInTheDocument();
    const fill = screen.getByTestId("target-fill");
    expect(fill).toHaveStyle({ width: "100%" });
    expect(fill).toHaveClass("bg-emerald-500");
  });

  it("moves the report's dates with the preset", async () => {
    const seen = serve();
    renderPage(<AnalyticsOverviewPage />);
    await screen.findByText("15% vs perioada anterioară");
    await userEvent.click(screen.getByRole("button", { name: "Anul trecut" }));
    const year = new Date().getFullYear() - 1;
    await waitFor(() => expect(seen.periods).toContain(`?date_from=${year}-01-01&date_to=${year}-12-31`));
  });

  it("keeps the AI badge off and says so when the AI answers with the rule-based advice", async () => {
    serve();
    renderPage(<AnalyticsOverviewPage />);
    const panel = await screen.findByRole("region", { name: "Sugestii pentru îmbunătățire" });
    expect(within(panel).getByText("Sfat de bază")).toBeInTheDocument();
    await userEvent.click(within(panel).getByRole("button", { name: "Generează cu AI" }));
    expect(await within(panel).findByText("Sfat din reguli")).toBeInTheDocument();
    expect(toasts.info).toHaveBeenCalledWith("AI indisponibil momentan — afișez sugestiile de bază.");
    expect(within(panel).queryByText("AI")).not.toBeInTheDocument();
  });

  it("asks for a company first", async () => {
    serve();
    useAuthStore.setState({ selectedCompanyId: null });
    renderPage(<AnalyticsOverviewPage />);
    expect(await screen.findByText("Selectează o firmă.")).toBeInTheDocument();
  });

  it("says in its card when the cash-flow forecast cannot be read, and in the history when the history cannot", async () => {
    serve();
    service.use(
      http.get(`${BROWSER_API}/insights/cashflow`, () => HttpResponse.json({ detail: "Prognoza nu poate fi citită." }, { status: 500 })),
      http.get(`${BROWSER_API}/insights/ai-advice/history`, () => HttpResponse.json({ detail: "Istoricul nu poate fi citit." }, { status: 500 })),
    );
    renderPage(<AnalyticsOverviewPage />);
    expect(await screen.findByText("Prognoza nu poate fi citită.", {}, { timeout: 5_000 })).toHaveAttribute("role", "alert");
    await userEvent.click(screen.getByRole("button", { name: "Istoric" }));
    const history = screen.getByRole("region", { name: "Istoric sfaturi AI" });
    expect(await within(history).findByRole("alert", {}, { timeout: 5_000 })).toHaveTextContent("Istoricul nu poate fi citit.");
    expect(within(history).getByRole("button", { name: "Încearcă din nou" })).toBeInTheDocument();
  });
});
