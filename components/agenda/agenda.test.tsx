import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { AgendaBoardsPage } from "./AgendaBoardsPage";
import { AgendaTasksPanel } from "./AgendaTasksPanel";

vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

function withPermissions(...permissions: string[]) {
  signIn();
  useAuthStore.setState((s) => ({ companies: s.companies.map((c) => (c.id === s.selectedCompanyId ? { ...c, permissions } : c)) }));
}

const board = (id: number, over: Record<string, unknown> = {}) => ({ id, name: `Board ${id}`, description: "", color: "#ec4899", visibility: "company", card_count: 2, ...over });

beforeEach(async () => {
  await resetWorld();
  Object.values(toasts).forEach((fn) => fn.mockReset());
});
afterEach(() => vi.useRealTimers());

describe("the agenda boards page", () => {
  it("without agenda:view shows only the refusal", () => {
    withPermissions();
    renderPage(<AgendaBoardsPage />);
    expect(screen.getByText("Nu ai permisiunea de a vedea agenda.")).toBeInTheDocument();
  });

  it("a viewer who may not create sees no new-board tile and, with no boards, the empty text", async () => {
    withPermissions("agenda:view");
    service.use(http.get(`${BROWSER_API}/agenda/boards`, () => HttpResponse.json([])));
    renderPage(<AgendaBoardsPage />);
    expect(await screen.findByText("Niciun board încă.")).toBeInTheDocument();
    expect(screen.queryByText("Board nou")).toBeNull();
  });

  it("draws a board without colour in the default grey and creates a private board with the first swatch", async () => {
    withPermissions("agenda:view", "agenda:create");
    const created: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/agenda/boards`, () => HttpResponse.json([board(1, { color: "", visibility: "private" }), board(2)])),
      http.post(`${BROWSER_API}/agenda/boards`, async ({ request }) => {
        created.push(await request.json());
        return HttpResponse.json(board(3), { status: 201 });
      }),
    );
    renderPage(<AgendaBoardsPage />);
    await screen.findByText("Board 1");
    const strips = screen.getAllByTestId("board-colour");
    expect(strips[0]).toHaveStyle({ backgroundColor: "#cbd5e1" });
    expect(screen.getByText("Privat")).toBeInTheDocument();
    expect(screen.getAllByText("2 carduri")).toHaveLength(2);
    await userEvent.click(screen.getByRole("button", { name: "Board nou" }));
    const create = await screen.findByRole("button", { name: "Creează board" });
    expect(create).toBeDisabled();
    await userEvent.type(screen.getByPlaceholderText("ex: Vânzări Q3"), "  Echipa  {Enter}");
    await waitFor(() => expect(created).toEqual([{ name: "Echipa", visibility: "private", color: "#3b82f6" }]));
    expect(toasts.success).toHaveBeenCalledWith("Board creat.");
  });
});

describe("the entity task panel", () => {
  it("renders nothing without agenda:view", () => {
    withPermissions();
    const { container } = renderPage(<AgendaTasksPanel entityType="contract" entityId="101" entityLabel="CTR-1 · Web" route="/contracte" />);
    expect(container).toBeEmptyDOMElement();
  });

  it("marks only cards due before today's UTC date and not done, and creates a task without a list", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    // 00:30 in Bucharest on the 18th is still the 17th in UTC.
    vi.setSystemTime(new Date("2026-12-17T22:30:00Z"));
    withPermissions("agenda:view", "agenda:create");
    const posted: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/agenda/cards`, () =>
        HttpResponse.json([
          { id: 1, board_id: 1, title: "Ieri", due_date: "2026-12-16", is_done: false },
          { id: 2, board_id: 1, title: "Azi", due_date: "2026-12-17", is_done: false },
          { id: 3, board_id: 1, title: "Ieri gata", due_date: "2026-12-16", is_done: true },
        ]),
      ),
      http.get(`${BROWSER_API}/agenda/boards`, () => HttpResponse.json([board(5), board(6)])),
      http.post(`${BROWSER_API}/agenda/cards`, async ({ request }) => {
        posted.push(await request.json());
        return HttpResponse.json({ id: 9 }, { status: 201 });
      }),
    );
    renderPage(<AgendaTasksPanel entityType="contract" entityId="101" entityLabel="CTR-1 · Web" route="/contracte" />);
    expect(await screen.findByText(/Task-uri agendă \(3\)/)).toBeInTheDocument();
    const late = screen.getAllByText(/^12-1[67]$/).map((el) => el.getAttribute("data-late"));
    expect(late).toEqual(["true", "false", "false"]);
    await userEvent.click(screen.getByRole("button", { name: "Task nou" }));
    await screen.findByRole("option", { name: "Board 5" });
    await userEvent.type(screen.getByPlaceholderText("Ce trebuie făcut?"), " Sună clientul {Enter}");
    await waitFor(() =>
      expect(posted).toEqual([
        { board_id: 5, title: "Sună clientul", links: [{ entity_type: "contract", entity_id: "101", label_snapshot: "CTR-1 · Web", route: "/contracte" }] },
      ]),
    );
  });
});
