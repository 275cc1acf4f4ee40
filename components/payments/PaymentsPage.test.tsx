import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { PaymentsPage } from "./PaymentsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
});

describe("the payments list on a later page", () => {
  it("asks once, for the first page, when a filter changes", async () => {
    resetPageMocks("page=2");
    window.history.replaceState(null, "", "/plati?page=2");
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/plati`, ({ request }) => {
        asked.push(new URL(request.url).search);
        return HttpResponse.json({ items: [], total: 60 });
      }),
      http.get(`${BROWSER_API}/*`, () => HttpResponse.json([])),
    );
    renderPage(<PaymentsPage />);
    await waitFor(() => expect(asked).toHaveLength(1));
    expect(asked[0]).toContain("offset=25");

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Status" }), "draft");
    await waitFor(() => expect(asked).toHaveLength(2));
    const filtered = new URLSearchParams(asked[1]);
    expect(filtered.get("status")).toBe("draft");
    expect(filtered.get("offset")).toBe("0");
    // The first request under the new filter is already the first page; the address follows.
    expect(router.replace).toHaveBeenCalledWith("/plati", { scroll: false });
  });
});

describe("the treasury panel", () => {
  it("asks the service for the active accounts and shows what it answers", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/conturi-casa`, ({ request }) => {
        asked.push(new URL(request.url).search);
        return HttpResponse.json({
          items: [{ id: 1, name: "Casa principală", account_type: "cash", currency: "RON", iban: "", is_default: true, is_active: true, current_balance: "120.50" }],
          total: 1,
        });
      }),
      http.get(`${BROWSER_API}/plati`, () => HttpResponse.json({ items: [], total: 0 })),
      http.get(`${BROWSER_API}/*`, () => HttpResponse.json([])),
    );
    renderPage(<PaymentsPage />);
    expect(await screen.findByText("Casa principală")).toBeInTheDocument();
    expect(asked).toEqual(["?is_active=true"]);
  });
});
