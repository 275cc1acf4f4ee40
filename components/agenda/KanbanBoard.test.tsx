import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import type { AgendaBoard, AgendaCard } from "@/lib/api/agenda";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import KanbanBoard from "./KanbanBoard";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const card = (id: number, fields: Partial<AgendaCard> = {}): AgendaCard => ({ id, board_id: 1, list_id: 11, position: id, title: `Card ${id}`, priority: "", due_date: null, is_done: false, ...fields });
const board = (cards: AgendaCard[], listName = "În lucru"): AgendaBoard => ({
  id: 1, name: "Vânzări", color: "", visibility: "company", card_count: cards.length, members: [], labels: [],
  lists: [{ id: 11, name: listName, position: 0, is_done_list: false, wip_limit: 3, cards }],
});

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the kanban board", () => {
  it("counts the shown cards against the WIP limit and filters cards only", () => {
    renderPage(<KanbanBoard board={board([card(1), card(2), card(3), card(4, { title: "Ofertă Alfa" })])} canEdit onOpenCard={() => undefined} />);
    const count = screen.getByTestId("list-count");
    expect(count).toHaveTextContent("4/3");
    expect(count).toHaveClass("bg-red-600");
    fireEvent.change(screen.getByLabelText("Caută card"), { target: { value: "alfa" } });
    expect(count).toHaveTextContent("1/3");
    expect(count).not.toHaveClass("bg-red-600");
    expect(screen.getAllByTestId("card-tile")).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: /Curăță filtre/ }));
    expect(screen.getAllByTestId("card-tile")).toHaveLength(4);
  });

  it("takes every new board answer: a renamed or ticked card and a renamed list show at once", () => {
    const client = new QueryClient();
    const at = (b: AgendaBoard) => (
      <QueryClientProvider client={client}>
        <KanbanBoard board={b} canEdit onOpenCard={() => undefined} />
      </QueryClientProvider>
    );
    const view = render(at(board([card(1), card(11)])));
    // Same ids and positions, other contents.
    view.rerender(at(board([card(1, { title: "Sună azi", is_done: true }), card(11)], "Gata")));
    const tile = screen.getAllByTestId("card-tile")[0];
    expect(within(tile).getByTestId("card-title")).toHaveTextContent("Sună azi");
    expect(within(tile).getByTestId("card-title")).toHaveClass("line-through");
    expect(screen.getByRole("button", { name: "Gata" })).toBeInTheDocument();
  });

  it("sends nothing for a list renamed to the same name or to spaces", async () => {
    const renamed: unknown[] = [];
    service.use(
      http.patch(`${BROWSER_API}/agenda/lists/11`, async ({ request }) => {
        renamed.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<KanbanBoard board={board([])} canEdit onOpenCard={() => undefined} />);
    for (const text of ["În lucru", "   ", " Blocat "]) {
      fireEvent.click(screen.getByRole("button", { name: /^În lucru$|^Blocat$/ }));
      const field = screen.getByLabelText("Nume coloană");
      fireEvent.change(field, { target: { value: text } });
      fireEvent.blur(field);
    }
    await waitFor(() => expect(renamed).toEqual([{ name: "Blocat" }]));
  });
});
