import { screen, within } from "@testing-library/react";
import { http, HttpResponse, type JsonBodyType } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { OpportunitiesBoard } from "./OpportunitiesBoard";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const deal = { id: 1, title: "Website ACME", client_id: null, client_name: null, lead_name: "ACME", estimated_value: "5000", currency: "RON", probability: 10, stage: "lead", converted_offer_id: null };

function serve(failing: string) {
  const answer = (path: string, body: JsonBodyType) =>
    http.get(`${BROWSER_API}${path}`, () => (path === failing ? HttpResponse.json({ detail: "Citire eșuată." }, { status: 500 }) : HttpResponse.json(body)));
  service.use(
    answer("/oportunitati", { items: [deal], count: 1 }),
    answer("/oportunitati/pipeline-summary", [{ stage: "lead", count: 1, total_value: "5000" }]),
    answer("/oportunitati/metrics", { open_value: "5000", open_count: 1, weighted_value: "500", win_rate: 0, won_count: 0, lost_count: 0, stagnant_count: 0, avg_health: 60 }),
    answer("/oportunitati/health", []),
  );
}

beforeEach(async () => {
  // A wide screen: the board's columns.
  window.matchMedia = vi.fn(() => ({ matches: false, addEventListener: () => undefined, removeEventListener: () => undefined })) as unknown as typeof window.matchMedia;
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the opportunities board", () => {
  it.each(["/oportunitati/pipeline-summary", "/oportunitati/metrics", "/oportunitati/health"])("says so with a retry when %s cannot be read, beside the deals it did read", async (failing) => {
    serve(failing);
    renderPage(<OpportunitiesBoard />);
    expect(await screen.findByRole("alert", {}, { timeout: 5_000 })).toHaveTextContent("Citire eșuată.");
    expect(screen.getByRole("button", { name: "Încearcă din nou" })).toBeInTheDocument();
    expect(await screen.findByText("Website ACME")).toBeInTheDocument();
  });

  it("heads the columns with no totals while the summary has none, never with zeros", async () => {
    serve("/oportunitati/pipeline-summary");
    renderPage(<OpportunitiesBoard />);
    await screen.findByRole("alert", {}, { timeout: 5_000 });
    const lead = await screen.findByTestId("stage-lead");
    expect(within(lead).getByText("—")).toBeInTheDocument();
    expect(within(lead).queryByText(/^\d+ • /)).not.toBeInTheDocument();
  });
});
