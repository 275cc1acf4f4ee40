// Agenda boards and the cards linked to business records.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Link = { id: number; entity_type: string; entity_id: string; label_snapshot: string; route: string };
type Card = {
  id: number;
  board_id: number;
  list_id: number;
  position: number;
  title: string;
  content: string;
  color: string;
  priority: string;
  due_date: string | null;
  is_done: boolean;
  links: Link[];
};
type List = { id: number; name: string; position: number; is_done_list: boolean; wip_limit: number | null };
type Board = { id: number; company_id: number; owner_id: number; name: string; description: string; color: string; visibility: "private" | "company"; lists: List[] };

const VISIBILITIES = ["private", "company"];

const agenda = defineSlice("agenda", () => ({
  next: 100,
  boards: [
    {
      id: 1,
      company_id: 1,
      owner_id: 1,
      name: "Vânzări",
      description: "Oportunități și follow-up clienți",
      color: "#3b82f6",
      visibility: "company",
      lists: [
        { id: 11, name: "De făcut", position: 0, is_done_list: false, wip_limit: null },
        { id: 12, name: "În lucru", position: 1, is_done_list: false, wip_limit: 5 },
        { id: 13, name: "Gata", position: 2, is_done_list: true, wip_limit: null },
      ],
    },
    { id: 2, company_id: 1, owner_id: 1, name: "Idei", description: "", color: "", visibility: "private", lists: [{ id: 21, name: "Inbox", position: 0, is_done_list: false, wip_limit: null }] },
  ] as Board[],
  cards: [
    {
      id: 1,
      board_id: 1,
      list_id: 11,
      position: 0,
      title: "Sună clientul pentru semnare",
      content: "",
      color: "",
      priority: "high",
      due_date: "2026-12-01",
      is_done: false,
      links: [{ id: 1, entity_type: "contract", entity_id: "102", label_snapshot: "CTR-2026-0002 · Contract mentenanță", route: "/contracte" }],
    },
  ] as Card[],
}));

function isoDaysFromToday(days: number): string {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

// Company 1's open cards: one overdue, one pinned, one on no board.
function myCards(company: number) {
  if (company !== 1) return [];
  return [
    { id: 1, title: "Sună la Beta Servicii pentru plata restantă", priority: "urgent", is_pinned: true, due_date: isoDaysFromToday(-2), board_id: 1 },
    { id: 2, title: "Pregătește oferta pentru Alfa Distribution", priority: "high", is_pinned: false, due_date: isoDaysFromToday(3), board_id: 1 },
    { id: 3, title: "Verifică stocul de ciment", priority: "medium", is_pinned: false, due_date: null, board_id: 2 },
    { id: 4, title: "Trimite contractul semnat", priority: "", is_pinned: false, due_date: isoDaysFromToday(10), board_id: null },
  ];
}

function who(req: StandinRequest) {
  const auth = requireAuth(req);
  return { user: auth.user, company: requireCompany(auth) };
}

function visibleBoards(req: StandinRequest): Board[] {
  const { user, company } = who(req);
  return agenda(req.state).boards.filter((b) => b.company_id === company.id && (b.visibility === "company" || b.owner_id === user.id));
}

function boardOf(req: StandinRequest, id: unknown): Board {
  const found = visibleBoards(req).find((b) => b.id === Number(id));
  if (!found) throw new HttpError(404, "Board-ul nu a fost găsit.", "not_found");
  return found;
}

const cardView = (c: Card) => ({ ...c, labels: [], assignees: [], checklist_done: 0, checklist_total: 0, comment_count: 0, link_count: c.links.length });

function boardView(req: StandinRequest, b: Board) {
  const cards = agenda(req.state).cards.filter((c) => c.board_id === b.id);
  const { company_id: _c, owner_id: _o, ...rest } = b;
  return {
    ...rest,
    card_count: cards.length,
    members: [],
    labels: [],
    lists: b.lists.map((l) => ({ ...l, cards: cards.filter((c) => c.list_id === l.id).sort((x, y) => x.position - y.position).map(cardView) })),
  };
}

function createBoard(req: StandinRequest): Reply {
  const { user, company } = who(req);
  const b = bodyOf(req);
  const name = text(b.name).trim();
  if (!name) throw new HttpError(400, "Numele board-ului este obligatoriu.", "validation_error");
  const store = agenda(req.state);
  const id = store.next++;
  const board: Board = {
    id,
    company_id: company.id,
    owner_id: user.id,
    name,
    description: "",
    color: text(b.color),
    visibility: VISIBILITIES.includes(text(b.visibility)) ? (text(b.visibility) as Board["visibility"]) : "private",
    lists: [
      { id: store.next++, name: "De făcut", position: 0, is_done_list: false, wip_limit: null },
      { id: store.next++, name: "Gata", position: 1, is_done_list: true, wip_limit: null },
    ],
  };
  store.boards.push(board);
  return json(boardView(req, board), 201);
}

function createCard(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const board = boardOf(req, b.board_id);
  const title = text(b.title).trim();
  if (!title) throw new HttpError(400, "Titlul este obligatoriu.", "validation_error");
  const store = agenda(req.state);
  // Without a list the card goes to the board's first list.
  const list = b.list_id !== undefined ? board.lists.find((l) => l.id === Number(b.list_id)) : board.lists[0];
  if (!list) throw new HttpError(400, "Lista nu există.", "validation_error");
  const links = Array.isArray(b.links) ? (b.links as Array<Record<string, unknown>>) : [];
  const card: Card = {
    id: store.next++,
    board_id: board.id,
    list_id: list.id,
    position: store.cards.filter((c) => c.list_id === list.id).length,
    title,
    content: "",
    color: "",
    priority: "",
    due_date: null,
    is_done: false,
    links: links.map((l) => ({
      id: store.next++,
      entity_type: text(l.entity_type),
      entity_id: text(l.entity_id),
      label_snapshot: text(l.label_snapshot),
      route: text(l.route),
    })),
  };
  store.cards.push(card);
  return json(cardView(card), 201);
}

export function registerAgendaRoutes(router: Router): void {
  router
    .get("/agenda/my-cards", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const scope = req.query.get("scope") ?? "open";
      return json(scope === "open" || scope === "all" ? myCards(company) : []);
    })
    .get("/agenda/boards", (req) => json(visibleBoards(req).map((b) => boardView(req, b))))
    .post("/agenda/boards", createBoard)
    .get("/agenda/boards/:id", (req) => json(boardView(req, boardOf(req, req.params.id))))
    .get("/agenda/cards", (req) => {
      const boards = new Set(visibleBoards(req).map((b) => b.id));
      const type = req.query.get("entity_type") ?? "";
      const id = req.query.get("entity_id") ?? "";
      const cards = agenda(req.state).cards.filter((c) => boards.has(c.board_id) && c.links.some((l) => l.entity_type === type && l.entity_id === id));
      return json(cards.map(cardView));
    })
    .post("/agenda/cards", createCard)
    .post("/agenda/cards/:id/toggle-done", (req) => {
      const boards = new Set(visibleBoards(req).map((b) => b.id));
      const card = agenda(req.state).cards.find((c) => c.id === Number(req.params.id) && boards.has(c.board_id));
      if (!card) throw new HttpError(404, "Cardul nu a fost găsit.", "not_found");
      card.is_done = !card.is_done;
      return json(cardView(card));
    });
}
