import { fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { useQuery } from "@tanstack/react-query";
import { agendaApi, type AgendaCard } from "@/lib/api/agenda";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { AgendaCardModal } from "./AgendaCardModal";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const card = (fields: Partial<AgendaCard> = {}): AgendaCard => ({
  id: 5, board_id: 1, list_id: 11, position: 0, title: "Sună clientul", content: "Detalii", color: "", priority: "high", due_date: "2026-12-20", is_done: false,
  labels: [], assignees: [], checklist: [], comments: [], links: [], activities: [], ...fields,
});

let patches: unknown[];
let boardReads: number;

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
  patches = [];
  boardReads = 0;
  let current = card();
  service.use(
    http.get(`${BROWSER_API}/agenda/cards/5`, () => HttpResponse.json(current)),
    http.get(`${BROWSER_API}/team/members`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/agenda/boards/1`, () => {
      boardReads++;
      return HttpResponse.json({});
    }),
    http.patch(`${BROWSER_API}/agenda/cards/5`, async ({ request }) => {
      const body = (await request.json()) as Partial<AgendaCard>;
      patches.push(body);
      current = { ...current, ...body };
      return HttpResponse.json(current);
    }),
    http.post(`${BROWSER_API}/agenda/cards/5/comments`, async ({ request }) => {
      const { body } = (await request.json()) as { body: string };
      return HttpResponse.json({ id: 9, author: { id: 7, name: "Alice Pop", initials: "AL" }, body }, { status: 201 });
    }),
  );
});

// Stands for the board page behind the dialog.
function BoardProbe() {
  useQuery({ queryKey: ["agenda-board", "1"], queryFn: () => agendaApi.getBoard(1) });
  return null;
}

const open = async () => {
  renderPage(
    <>
      <BoardProbe />
      <AgendaCardModal cardId={5} boardLabels={[]} onClose={() => undefined} />
    </>,
  );
  return screen.findByLabelText("Titlu");
};

describe("the card dialog", () => {
  it("saves the title on blur only when non-blank and changed, trimmed", async () => {
    const title = await open();
    fireEvent.blur(title);
    fireEvent.change(title, { target: { value: "   " } });
    fireEvent.blur(title);
    expect(patches).toEqual([]);
    fireEvent.change(title, { target: { value: "  Sună din nou  " } });
    fireEvent.blur(title);
    await waitFor(() => expect(patches).toEqual([{ title: "Sună din nou" }]));
  });

  it("saves the description when it differs, an emptied one included", async () => {
    await open();
    const description = screen.getByLabelText("Descriere");
    fireEvent.blur(description);
    expect(patches).toEqual([]);
    fireEvent.change(description, { target: { value: "" } });
    fireEvent.blur(description);
    await waitFor(() => expect(patches).toEqual([{ content: "" }]));
  });

  it("sends null for a cleared due date and the empty priority as empty", async () => {
    await open();
    fireEvent.change(screen.getByLabelText(/Termen/), { target: { value: "" } });
    await waitFor(() => expect(patches).toEqual([{ due_date: null }]));
    await userEvent.selectOptions(screen.getByLabelText("Prioritate"), "Fără");
    await waitFor(() => expect(patches).toEqual([{ due_date: null }, { priority: "" }]));
    expect(screen.getByLabelText("Prioritate")).toHaveValue("");
  });

  it("adds a comment in place without refetching the board; a card change refetches it", async () => {
    await open();
    await waitFor(() => expect(boardReads).toBe(1));
    await userEvent.type(screen.getByLabelText("Comentariu nou"), "  Am sunat  {Enter}");
    expect(await screen.findByText("Am sunat")).toBeInTheDocument();
    expect(screen.getByLabelText("Comentariu nou")).toHaveValue("");
    expect(boardReads).toBe(1);
    await userEvent.click(screen.getByRole("button", { name: "Marchează finalizat" }));
    await waitFor(() => expect(boardReads).toBe(2));
    expect(patches).toEqual([{ is_done: true }]);
  });
});
