// Agenda boards and the cards linked to business records.
import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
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
  label_ids?: number[];
  assignee_ids?: number[];
  checklist?: Array<{ id: number; text: string; is_done: boolean }>;
  comments?: Array<{ id: number; author_id: number | null; body: string }>;
  activities?: Array<{ id: number; actor: { name: string } | null; verb: string; created_at: string }>;
};
type List = { id: number; name: string; position: number; is_done_list: boolean; wip_limit: number | null };
type Label = { id: number; name: string; color: string };
type Board = {
  id: number;
  company_id: number;
  owner_id: number;
  name: string;
  description: string;
  color: string;
  visibility: "private" | "company";
  lists: List[];
  member_ids?: number[];
  labels?: Label[];
};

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
      member_ids: [1, 2],
      labels: [
        { id: 31, name: "Client mare", color: "#ef4444" },
        { id: 32, name: "", color: "#10b981" },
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
      label_ids: [31],
      assignee_ids: [1],
      checklist: [
        { id: 41, text: "Trimite draftul", is_done: true },
        { id: 42, text: "Confirmă data", is_done: false },
      ],
      comments: [{ id: 51, author_id: 2, body: "Am vorbit cu ei ieri." }],
      activities: [{ id: 61, actor: { name: "Popescu Ana Maria" }, verb: "a creat cardul", created_at: "2026-11-20T09:00:00Z" }],
    },
    {
      id: 2,
      board_id: 1,
      list_id: 11,
      position: 1,
      title: "Pregătește oferta pentru Alfa",
      content: "",
      color: "#f59e0b",
      priority: "urgent",
      due_date: null,
      is_done: false,
      links: [],
    },
    {
      id: 3,
      board_id: 1,
      list_id: 11,
      position: 2,
      title: "Actualizează lista de prețuri",
      content: "",
      color: "",
      priority: "",
      due_date: null,
      is_done: false,
      links: [],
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

type Person = { id: number; name: string; initials: string };

function person(req: StandinRequest, id: number): Person {
  const user = accounts(req.state).users.find((u) => u.id === id);
  const name = user?.full_name || user?.email || `Utilizator ${id}`;
  return { id, name, initials: name.slice(0, 2).toUpperCase() };
}

function boardOfCard(req: StandinRequest, c: Card): Board | undefined {
  return agenda(req.state).boards.find((b) => b.id === c.board_id);
}

/** The board answer carries the counters; `full` adds the card's own lists. */
function cardView(req: StandinRequest, c: Card, full = false) {
  const labels = (boardOfCard(req, c)?.labels ?? []).filter((l) => (c.label_ids ?? []).includes(l.id));
  const checklist = c.checklist ?? [];
  const comments = c.comments ?? [];
  const { label_ids: _l, assignee_ids: _a, checklist: _c, comments: _m, activities, links, ...rest } = c;
  return {
    ...rest,
    labels,
    assignees: (c.assignee_ids ?? []).map((id) => person(req, id)),
    checklist_done: checklist.filter((i) => i.is_done).length,
    checklist_total: checklist.length,
    comment_count: comments.length,
    link_count: links.length,
    ...(full
      ? {
          links,
          checklist,
          comments: comments.map((m) => ({ id: m.id, author: m.author_id === null ? null : person(req, m.author_id), body: m.body })),
          activities: [...(activities ?? [])].reverse(),
        }
      : {}),
  };
}

function boardView(req: StandinRequest, b: Board) {
  const cards = agenda(req.state).cards.filter((c) => c.board_id === b.id);
  const { company_id: _c, owner_id: _o, member_ids, labels, ...rest } = b;
  return {
    ...rest,
    card_count: cards.length,
    members: (member_ids ?? []).map((id) => person(req, id)),
    labels: labels ?? [],
    lists: b.lists.map((l) => ({ ...l, cards: cards.filter((c) => c.list_id === l.id).sort((x, y) => x.position - y.position).map((c) => cardView(req, c)) })),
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
  return json(cardView(req, card, true), 201);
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
      return json(cards.map((c) => cardView(req, c)));
    })
    .post("/agenda/cards", createCard)
    .post("/agenda/cards/:id/toggle-done", (req) => {
      const boards = new Set(visibleBoards(req).map((b) => b.id));
      const card = agenda(req.state).cards.find((c) => c.id === Number(req.params.id) && boards.has(c.board_id));
      if (!card) throw new HttpError(404, "Cardul nu a fost găsit.", "not_found");
      card.is_done = !card.is_done;
      return json(cardView(req, card, true));
    });
  registerBoardEditing(router);
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const missing = (detail: string) => new HttpError(404, detail, "not_found");

function cardOf(req: StandinRequest, id: unknown = req.params.id): Card {
  const boards = new Set(visibleBoards(req).map((b) => b.id));
  const card = agenda(req.state).cards.find((c) => c.id === Number(id) && boards.has(c.board_id));
  if (!card) throw missing("Cardul nu a fost găsit.");
  return card;
}

function listOf(req: StandinRequest): { board: Board; list: List } {
  for (const board of visibleBoards(req)) {
    const list = board.lists.find((l) => l.id === Number(req.params.id));
    if (list) return { board, list };
  }
  throw missing("Lista nu a fost găsită.");
}

function logActivity(req: StandinRequest, card: Card, verb: string) {
  const store = agenda(req.state);
  (card.activities ??= []).push({ id: store.next++, actor: { name: requireAuth(req).user.full_name }, verb, created_at: new Date().toISOString() });
}

function companyUser(req: StandinRequest, userId: unknown): number {
  const company = requireCompany(requireAuth(req)).id;
  const id = Number(userId);
  if (!accounts(req.state).memberships.some((m) => m.user_id === id && m.company_id === company)) throw bad("Utilizator necunoscut.");
  return id;
}

/** Renumbers a list's cards 0.. in their order. */
function renumber(req: StandinRequest, listId: number, order?: Card[]) {
  const cards = order ?? agenda(req.state).cards.filter((c) => c.list_id === listId).sort((x, y) => x.position - y.position);
  cards.forEach((c, i) => (c.position = i));
}

function updateCard(req: StandinRequest): Reply {
  const card = cardOf(req);
  const b = bodyOf(req);
  if ("title" in b) {
    const title = text(b.title).trim();
    if (!title) throw bad("Titlul este obligatoriu.");
    card.title = title;
  }
  if ("content" in b) card.content = text(b.content);
  if ("priority" in b) {
    const priority = text(b.priority);
    if (!["", "low", "medium", "high", "urgent"].includes(priority)) throw bad("Prioritate invalidă.");
    card.priority = priority;
  }
  if ("due_date" in b) {
    if (b.due_date !== null && !/^\d{4}-\d{2}-\d{2}$/.test(text(b.due_date))) throw bad("Dată invalidă.");
    card.due_date = b.due_date === null ? null : text(b.due_date);
  }
  if ("is_done" in b) card.is_done = b.is_done === true;
  logActivity(req, card, "a modificat cardul");
  return json(cardView(req, card, true));
}

function moveCard(req: StandinRequest): Reply {
  const card = cardOf(req);
  const b = bodyOf(req);
  const board = agenda(req.state).boards.find((x) => x.id === card.board_id)!;
  const list = board.lists.find((l) => l.id === Number(b.list_id));
  if (!list) throw bad("Lista nu există.");
  const position = Number(b.position);
  if (!Number.isInteger(position) || position < 0) throw bad("Poziție invalidă.");
  const from = card.list_id;
  const others = agenda(req.state).cards.filter((c) => c.list_id === list.id && c !== card).sort((x, y) => x.position - y.position);
  others.splice(Math.min(position, others.length), 0, card);
  card.list_id = list.id;
  renumber(req, list.id, others);
  if (from !== list.id) renumber(req, from);
  logActivity(req, card, `a mutat cardul în ${list.name}`);
  return json(cardView(req, card, true));
}

function registerBoardEditing(router: Router): void {
  router
    .patch("/agenda/boards/:id", (req) => {
      const board = boardOf(req, req.params.id);
      const b = bodyOf(req);
      if ("name" in b) {
        const name = text(b.name).trim();
        if (!name) throw bad("Numele board-ului este obligatoriu.");
        board.name = name;
      }
      if ("visibility" in b) {
        if (!VISIBILITIES.includes(text(b.visibility))) throw bad("Vizibilitate invalidă.");
        board.visibility = text(b.visibility) as Board["visibility"];
      }
      return json(boardView(req, board));
    })
    .delete("/agenda/boards/:id", (req) => {
      const board = boardOf(req, req.params.id);
      const store = agenda(req.state);
      store.boards = store.boards.filter((x) => x !== board);
      store.cards = store.cards.filter((c) => c.board_id !== board.id);
      return noContent();
    })
    .post("/agenda/boards/:id/members", (req) => {
      const board = boardOf(req, req.params.id);
      const id = companyUser(req, bodyOf(req).user_id);
      board.member_ids ??= [];
      if (!board.member_ids.includes(id)) board.member_ids.push(id);
      return json(boardView(req, board));
    })
    .delete("/agenda/boards/:id/members/:userId", (req) => {
      const board = boardOf(req, req.params.id);
      board.member_ids = (board.member_ids ?? []).filter((m) => m !== Number(req.params.userId));
      return noContent();
    })
    .post("/agenda/boards/:id/lists", (req) => {
      const board = boardOf(req, req.params.id);
      const name = text(bodyOf(req).name).trim();
      if (!name) throw bad("Numele coloanei este obligatoriu.");
      const list: List = { id: agenda(req.state).next++, name, position: board.lists.length, is_done_list: false, wip_limit: null };
      board.lists.push(list);
      return json({ ...list, cards: [] }, 201);
    })
    .post("/agenda/boards/:id/lists/reorder", (req) => {
      const board = boardOf(req, req.params.id);
      const ids = Array.isArray(bodyOf(req).ids) ? (bodyOf(req).ids as unknown[]).map(Number) : [];
      if (ids.length !== board.lists.length || !board.lists.every((l) => ids.includes(l.id))) throw bad("Ordine invalidă.");
      board.lists.sort((x, y) => ids.indexOf(x.id) - ids.indexOf(y.id)).forEach((l, i) => (l.position = i));
      return json({ ok: true });
    })
    .patch("/agenda/lists/:id", (req) => {
      const { list } = listOf(req);
      const name = text(bodyOf(req).name).trim();
      if (!name) throw bad("Numele coloanei este obligatoriu.");
      list.name = name;
      return json(list);
    })
    .delete("/agenda/lists/:id", (req) => {
      const { board, list } = listOf(req);
      board.lists = board.lists.filter((l) => l !== list);
      // The cards stay on the board, without a list.
      for (const c of agenda(req.state).cards) if (c.list_id === list.id) c.list_id = 0;
      return noContent();
    })
    .post("/agenda/boards/:id/labels", (req) => {
      const board = boardOf(req, req.params.id);
      const b = bodyOf(req);
      const color = text(b.color);
      if (!/^#[0-9a-fA-F]{6}$/.test(color)) throw bad("Culoare invalidă.");
      const label: Label = { id: agenda(req.state).next++, name: text(b.name).trim(), color };
      (board.labels ??= []).push(label);
      return json(label, 201);
    })
    .patch("/agenda/labels/:id", (req) => {
      const label = visibleBoards(req).flatMap((b) => b.labels ?? []).find((l) => l.id === Number(req.params.id));
      if (!label) throw missing("Eticheta nu a fost găsită.");
      const b = bodyOf(req);
      if ("name" in b) label.name = text(b.name).trim();
      if ("color" in b) label.color = text(b.color);
      return json(label);
    })
    .delete("/agenda/labels/:id", (req) => {
      const id = Number(req.params.id);
      const board = visibleBoards(req).find((b) => (b.labels ?? []).some((l) => l.id === id));
      if (!board) throw missing("Eticheta nu a fost găsită.");
      board.labels = (board.labels ?? []).filter((l) => l.id !== id);
      for (const c of agenda(req.state).cards) if (c.board_id === board.id) c.label_ids = (c.label_ids ?? []).filter((x) => x !== id);
      return noContent();
    })
    .get("/agenda/cards/:id", (req) => json(cardView(req, cardOf(req), true)))
    .patch("/agenda/cards/:id", updateCard)
    .delete("/agenda/cards/:id", (req) => {
      const card = cardOf(req);
      const store = agenda(req.state);
      store.cards = store.cards.filter((c) => c !== card);
      renumber(req, card.list_id);
      return noContent();
    })
    .post("/agenda/cards/:id/move", moveCard)
    .post("/agenda/cards/:id/assignees", (req) => {
      const card = cardOf(req);
      const id = companyUser(req, bodyOf(req).user_id);
      card.assignee_ids ??= [];
      if (!card.assignee_ids.includes(id)) card.assignee_ids.push(id);
      return json(cardView(req, card, true));
    })
    .delete("/agenda/cards/:id/assignees/:userId", (req) => {
      const card = cardOf(req);
      card.assignee_ids = (card.assignee_ids ?? []).filter((x) => x !== Number(req.params.userId));
      return json(cardView(req, card, true));
    })
    .post("/agenda/cards/:id/labels/:labelId", (req) => {
      const card = cardOf(req);
      const id = Number(req.params.labelId);
      if (!(boardOfCard(req, card)?.labels ?? []).some((l) => l.id === id)) throw bad("Eticheta nu e pe board.");
      card.label_ids ??= [];
      if (!card.label_ids.includes(id)) card.label_ids.push(id);
      return json(cardView(req, card, true));
    })
    .delete("/agenda/cards/:id/labels/:labelId", (req) => {
      const card = cardOf(req);
      card.label_ids = (card.label_ids ?? []).filter((x) => x !== Number(req.params.labelId));
      return json(cardView(req, card, true));
    })
    .post("/agenda/cards/:id/checklist", (req) => {
      const card = cardOf(req);
      const value = text(bodyOf(req).text).trim();
      if (!value) throw bad("Textul este obligatoriu.");
      const item = { id: agenda(req.state).next++, text: value, is_done: false };
      (card.checklist ??= []).push(item);
      return json(item, 201);
    })
    .patch("/agenda/checklist/:itemId", (req) => {
      const item = visibleCards(req).flatMap((c) => c.checklist ?? []).find((i) => i.id === Number(req.params.itemId));
      if (!item) throw missing("Elementul nu a fost găsit.");
      item.is_done = bodyOf(req).is_done === true;
      return json(item);
    })
    .delete("/agenda/checklist/:itemId", (req) => {
      const card = visibleCards(req).find((c) => (c.checklist ?? []).some((i) => i.id === Number(req.params.itemId)));
      if (!card) throw missing("Elementul nu a fost găsit.");
      card.checklist = (card.checklist ?? []).filter((i) => i.id !== Number(req.params.itemId));
      return noContent();
    })
    .post("/agenda/cards/:id/comments", (req) => {
      const card = cardOf(req);
      const body = text(bodyOf(req).body).trim();
      if (!body) throw bad("Comentariul este gol.");
      const userId = requireAuth(req).user.id;
      const comment = { id: agenda(req.state).next++, author_id: userId, body };
      (card.comments ??= []).push(comment);
      return json({ id: comment.id, author: person(req, userId), body }, 201);
    })
    .patch("/agenda/comments/:id", (req) => {
      const comment = visibleCards(req).flatMap((c) => c.comments ?? []).find((m) => m.id === Number(req.params.id));
      if (!comment) throw missing("Comentariul nu a fost găsit.");
      const body = text(bodyOf(req).body).trim();
      if (!body) throw bad("Comentariul este gol.");
      comment.body = body;
      return json({ id: comment.id, author: comment.author_id === null ? null : person(req, comment.author_id), body });
    })
    .delete("/agenda/comments/:id", (req) => {
      const card = visibleCards(req).find((c) => (c.comments ?? []).some((m) => m.id === Number(req.params.id)));
      if (!card) throw missing("Comentariul nu a fost găsit.");
      card.comments = (card.comments ?? []).filter((m) => m.id !== Number(req.params.id));
      return noContent();
    })
    .post("/agenda/cards/:id/links", (req) => {
      const card = cardOf(req);
      const b = bodyOf(req);
      const type = text(b.entity_type);
      if (!["client", "contract", "offer", "opportunity", "invoice"].includes(type) || !text(b.entity_id)) throw bad("Legătură invalidă.");
      const route = text(b.route);
      // Only pages of this client are stored as link targets.
      if (!/^\/[a-z0-9/_-]*$/i.test(route) || route.startsWith("//")) throw bad("Rută invalidă.");
      const link: Link = { id: agenda(req.state).next++, entity_type: type, entity_id: text(b.entity_id), label_snapshot: text(b.label_snapshot), route };
      card.links.push(link);
      return json(link, 201);
    })
    .delete("/agenda/cards/:id/links/:linkId", (req) => {
      const card = cardOf(req);
      card.links = card.links.filter((l) => l.id !== Number(req.params.linkId));
      return noContent();
    });
}

function visibleCards(req: StandinRequest): Card[] {
  const boards = new Set(visibleBoards(req).map((b) => b.id));
  return agenda(req.state).cards.filter((c) => boards.has(c.board_id));
}
