import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ReportsPage } from "./ReportsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

beforeEach(async () => {
  resetPageMocks();
  await resetWorld();
  signIn();
});

describe("the offer funnel", () => {
  it.each([
    ["a rate", { conversion_rate: 12.5 }, "12.5%"],
    ["a rate written as text", { conversion_rate: "33.3" }, "33.3%"],
    ["no rate", {}, "—"],
    ["a null rate", { conversion_rate: null }, "—"],
    ["a rate that is a list", { conversion_rate: [4] }, "—"],
  ])("shows %s as %s", async (_case, rate, shown) => {
    service.use(
      http.get(`${BROWSER_API}/rapoarte-firma/oferte`, () =>
        HttpResponse.json({ total: 8, won: 1, total_value: "1000.00", by_status: { sent: 7, sold: 1 }, ...rate }),
      ),
    );
    const user = userEvent.setup();
    renderPage(<ReportsPage />);
    await user.click(await screen.findByRole("tab", { name: "Pâlnie oferte" }));
    await screen.findByText("Vândute (legate)");
    const card = screen.getByText("Rată conversie").parentElement!;
    expect(within(card).getByText(shown)).toBeInTheDocument();
    expect(document.body.textContent).not.toContain("undefined");
  });
});
