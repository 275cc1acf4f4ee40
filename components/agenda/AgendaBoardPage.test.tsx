import { screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { AgendaBoardPage } from "./AgendaBoardPage";

vi.mock("sonner", () => sonnerMock());
vi.mock("next/navigation", () => navigationMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "1" }));

const service = startTestService();

function withPermissions(...permissions: string[]) {
  signIn();
  useAuthStore.setState((s) => ({ companies: s.companies.map((c) => (c.id === s.selectedCompanyId ? { ...c, permissions } : c)) }));
}

const board = { id: 1, name: "Vânzări", color: "", visibility: "company", card_count: 0, members: [], labels: [], lists: [] };

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});

describe("the agenda board page", () => {
  it("shows only the refusal without agenda:view", () => {
    withPermissions();
    renderPage(<AgendaBoardPage />);
    expect(screen.getByText("Nu ai permisiunea de a vedea agenda.")).toBeInTheDocument();
  });

  it("shows no header tools without agenda:edit and no team list is asked for", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/agenda/boards/1`, () => HttpResponse.json(board)),
      http.get(`${BROWSER_API}/team/members`, () => {
        asked.push("team");
        return HttpResponse.json([]);
      }),
    );
    withPermissions("agenda:view");
    renderPage(<AgendaBoardPage />);
    expect(await screen.findByRole("heading", { name: "Vânzări" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Membri/ })).not.toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Vânzări" })).not.toBeInTheDocument();
    expect(asked).toEqual([]);
  });

  it("offers the way back for a board that cannot be read", async () => {
    service.use(http.get(`${BROWSER_API}/agenda/boards/1`, () => HttpResponse.json({ detail: "Nu" }, { status: 404 })));
    withPermissions("agenda:view", "agenda:edit");
    renderPage(<AgendaBoardPage />);
    expect(await screen.findByText(/Board inexistent sau fără acces\./)).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Înapoi" })).toHaveAttribute("href", "/agenda");
  });
});
