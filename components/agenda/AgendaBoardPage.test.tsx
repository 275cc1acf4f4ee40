import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "@/components/auth/test-support";
import { onWriteSent } from "@/lib/api/client";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { AgendaBoardPage } from "./AgendaBoardPage";

vi.mock("sonner", () => sonnerMock());
vi.mock("next/navigation", () => navigationMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "1" }));
vi.mock("@/lib/ui/dialog-queue", () => ({ confirmDialog: () => Promise.resolve(true) }));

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

  it("deletes the board without reading it again, though every write refreshes what is shown", async () => {
    const reads: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/agenda/boards/1`, () => {
        reads.push("board");
        return HttpResponse.json(board);
      }),
      http.get(`${BROWSER_API}/team/members`, () => HttpResponse.json([])),
      http.delete(`${BROWSER_API}/agenda/boards/1`, () => new HttpResponse(null, { status: 204 })),
    );
    withPermissions("agenda:view", "agenda:edit", "agenda:delete");
    // As the app's query provider does: every write the service took refreshes every query.
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const stop = onWriteSent(() => void client.invalidateQueries());
    try {
      render(
        <QueryClientProvider client={client}>
          <AgendaBoardPage />
        </QueryClientProvider>,
      );
      await screen.findByRole("heading", { name: "Vânzări" });
      expect(reads).toEqual(["board"]);
      await userEvent.click(screen.getByRole("button", { name: "Setări board" }));
      await userEvent.click(screen.getByRole("menuitem", { name: "Șterge board" }));
      await waitFor(() => expect(router.push).toHaveBeenCalledWith("/agenda"));
      expect(toasts.success).toHaveBeenCalledWith("Board șters.");
      expect(reads).toEqual(["board"]);
    } finally {
      stop();
    }
  });
});
