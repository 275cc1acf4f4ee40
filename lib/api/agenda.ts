import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type AgendaVisibility = "private" | "company";
export type AgendaPriority = "" | "low" | "medium" | "high" | "urgent";
export type AgendaEntityType = "client" | "contract" | "offer" | "opportunity" | "invoice";

export interface AgendaPerson {
  id: string | number;
  name: string;
  initials: string;
}

export interface AgendaLabel {
  id: string | number;
  name: string;
  color: string;
}

export interface CardLink {
  id: string | number;
  entity_type: AgendaEntityType;
  entity_id: string;
  label_snapshot: string;
  route: string;
}

export interface AgendaCard {
  id: string | number;
  board_id: string | number | null;
  list_id: string | number | null;
  position: number;
  title: string;
  content?: string;
  color?: string;
  priority: AgendaPriority;
  due_date: string | null;
  is_done: boolean;
  labels?: AgendaLabel[];
  assignees?: AgendaPerson[];
  checklist?: Array<{ id: string | number; text: string; is_done: boolean }>;
  comments?: Array<{ id: string | number; author: AgendaPerson | null; body: string }>;
  links?: CardLink[];
  activities?: Array<{ id: string | number; actor: { name: string } | null; verb: string; created_at: string }>;
  checklist_done?: number;
  checklist_total?: number;
  comment_count?: number;
  link_count?: number;
}

/** A card of the user's agenda as the cross-board lists show it. */
export interface AgendaMyCard {
  id: number;
  title: string;
  priority: AgendaPriority | null;
  is_pinned: boolean;
  due_date: string | null;
  board_id: number | null;
}

export interface AgendaList {
  id: string | number;
  name: string;
  position: number;
  is_done_list: boolean;
  wip_limit: number | null;
  cards: AgendaCard[];
}

export interface AgendaBoard {
  id: string | number;
  name: string;
  description?: string;
  color: string;
  visibility: AgendaVisibility;
  card_count: number;
  members?: AgendaPerson[];
  labels?: AgendaLabel[];
  lists?: AgendaList[];
}

export const agendaPriorityLabels: Record<AgendaPriority, string> = {
  "": "Fără",
  low: "Scăzută",
  medium: "Medie",
  high: "Ridicată",
  urgent: "Urgentă",
};

export const agendaEntityTypeLabels: Record<AgendaEntityType, string> = {
  client: "Client",
  contract: "Contract",
  offer: "Ofertă",
  opportunity: "Oportunitate",
  invoice: "Factură",
};

export interface EntitySearchResult {
  entity_type: AgendaEntityType;
  entity_id: string;
  label: string;
  route: string;
}

type Row = Record<string, unknown>;

const present = (value: unknown): string => (typeof value === "string" || typeof value === "number" ? String(value) : "");
const firstOf = (row: Row, keys: string[], fallback: string): string => {
  for (const key of keys) {
    const value = present(row[key]);
    if (value) return value;
  }
  return fallback;
};
const joined = (row: Row, keys: string[], separator: string): string =>
  keys
    .map((key) => present(row[key]))
    .filter(Boolean)
    .join(separator);

/** Where each kind of record is searched, and how a found one is named. */
export const agendaEntityTable: Record<AgendaEntityType, { endpoint: string; route: string; label: (row: Row) => string }> = {
  client: { endpoint: "/clienti", route: "/clienti", label: (r) => firstOf(r, ["name", "legal_name"], "Client") },
  contract: { endpoint: "/contracte", route: "/contracte", label: (r) => joined(r, ["number", "name"], " · ") || "Contract" },
  offer: { endpoint: "/oferte", route: "/oferte", label: (r) => firstOf(r, ["number", "title", "name"], "Ofertă") },
  opportunity: { endpoint: "/oportunitati", route: "/oportunitati", label: (r) => firstOf(r, ["title", "name"], "Oportunitate") },
  invoice: { endpoint: "/facturi", route: "/facturi", label: (r) => joined(r, ["series", "number"], "-") || firstOf(r, ["number"], "Factură") },
};

export interface NewCard {
  board_id: string | number;
  list_id?: string | number;
  title: string;
  links?: Array<Omit<CardLink, "id">>;
}

export type CardPatch = Partial<Pick<AgendaCard, "title" | "content" | "priority" | "due_date" | "is_done">>;

export const agendaApi = {
  listBoards: (includeArchived = false) =>
    apiClient.get<AgendaBoard[]>(`/agenda/boards${includeArchived ? "?include_archived=true" : ""}`, { expect: "list" }),
  getBoard: (id: string | number) => apiClient.get<AgendaBoard>(apiPath`/agenda/boards/${id}`, { expect: { object: { id: "number", name: "text", color: "text", visibility: "text" } } }),
  createBoard: (body: { name: string; visibility: AgendaVisibility; color: string }) => apiClient.post<AgendaBoard>("/agenda/boards", body, { queueOffline: true }),
  updateBoard: (id: string | number, body: Partial<{ name: string; visibility: AgendaVisibility }>) =>
    apiClient.patch<AgendaBoard>(apiPath`/agenda/boards/${id}`, body, { queueOffline: true }),
  deleteBoard: (id: string | number) => apiClient.delete<unknown>(apiPath`/agenda/boards/${id}`, { queueOffline: true }),
  addBoardMember: (id: string | number, userId: string | number) =>
    apiClient.post<unknown>(apiPath`/agenda/boards/${id}/members`, { user_id: userId }, { queueOffline: true }),
  removeBoardMember: (id: string | number, userId: string | number) =>
    apiClient.delete<unknown>(apiPath`/agenda/boards/${id}/members/${userId}`, { queueOffline: true }),
  createList: (boardId: string | number, name: string) => apiClient.post<AgendaList>(apiPath`/agenda/boards/${boardId}/lists`, { name }, { queueOffline: true }),
  updateList: (id: string | number, name: string) => apiClient.patch<AgendaList>(apiPath`/agenda/lists/${id}`, { name }, { queueOffline: true }),
  deleteList: (id: string | number) => apiClient.delete<unknown>(apiPath`/agenda/lists/${id}`, { queueOffline: true }),
  reorderLists: (boardId: string | number, ids: Array<string | number>) =>
    apiClient.post<unknown>(apiPath`/agenda/boards/${boardId}/lists/reorder`, { ids }, { queueOffline: true }),
  createLabel: (boardId: string | number, body: { name: string; color: string }) =>
    apiClient.post<AgendaLabel>(apiPath`/agenda/boards/${boardId}/labels`, body, { queueOffline: true }),
  updateLabel: (id: string | number, body: Partial<{ name: string; color: string }>) =>
    apiClient.patch<AgendaLabel>(apiPath`/agenda/labels/${id}`, body, { queueOffline: true }),
  deleteLabel: (id: string | number) => apiClient.delete<unknown>(apiPath`/agenda/labels/${id}`, { queueOffline: true }),
  myCards: (scope = "open") => apiClient.get<AgendaMyCard[]>(`/agenda/my-cards${buildQueryString({ scope })}`, { expect: "list" }),
  cardsForEntity: (type: AgendaEntityType, id: string | number) =>
    apiClient.get<AgendaCard[]>(`/agenda/cards?entity_type=${encodeURIComponent(type)}&entity_id=${encodeURIComponent(String(id))}`, { expect: "list" }),
  getCard: (id: string | number) => apiClient.get<AgendaCard>(apiPath`/agenda/cards/${id}`, { expect: { object: { id: "number", board_id: "number", list_id: "number", position: "number" } } }),
  createCard: (body: NewCard) => apiClient.post<AgendaCard>("/agenda/cards", body, { queueOffline: true }),
  updateCard: (id: string | number, body: CardPatch) => apiClient.patch<AgendaCard>(apiPath`/agenda/cards/${id}`, body, { queueOffline: true }),
  deleteCard: (id: string | number) => apiClient.delete<unknown>(apiPath`/agenda/cards/${id}`, { queueOffline: true }),
  moveCard: (id: string | number, listId: string | number, position: number) =>
    apiClient.post<AgendaCard>(apiPath`/agenda/cards/${id}/move`, { list_id: listId, position }, { queueOffline: true }),
  toggleDone: (id: string | number) => apiClient.post<AgendaCard>(apiPath`/agenda/cards/${id}/toggle-done`, undefined, { queueOffline: true }),
  addAssignee: (id: string | number, userId: string | number) =>
    apiClient.post<AgendaCard>(apiPath`/agenda/cards/${id}/assignees`, { user_id: userId }, { queueOffline: true }),
  removeAssignee: (id: string | number, userId: string | number) =>
    apiClient.delete<AgendaCard>(apiPath`/agenda/cards/${id}/assignees/${userId}`, { queueOffline: true }),
  attachLabel: (id: string | number, labelId: string | number) => apiClient.post<AgendaCard>(apiPath`/agenda/cards/${id}/labels/${labelId}`, undefined, { queueOffline: true }),
  detachLabel: (id: string | number, labelId: string | number) => apiClient.delete<AgendaCard>(apiPath`/agenda/cards/${id}/labels/${labelId}`, { queueOffline: true }),
  addChecklistItem: (id: string | number, text: string) =>
    apiClient.post<{ id: string | number; text: string; is_done: boolean }>(apiPath`/agenda/cards/${id}/checklist`, { text }, { queueOffline: true }),
  updateChecklistItem: (itemId: string | number, isDone: boolean) =>
    apiClient.patch<{ id: string | number; text: string; is_done: boolean }>(apiPath`/agenda/checklist/${itemId}`, { is_done: isDone }, { queueOffline: true }),
  deleteChecklistItem: (itemId: string | number) => apiClient.delete<unknown>(apiPath`/agenda/checklist/${itemId}`, { queueOffline: true }),
  addComment: (id: string | number, body: string) => apiClient.post<unknown>(apiPath`/agenda/cards/${id}/comments`, { body }, { queueOffline: true }),
  updateComment: (id: string | number, body: string) => apiClient.patch<unknown>(apiPath`/agenda/comments/${id}`, { body }, { queueOffline: true }),
  deleteComment: (id: string | number) => apiClient.delete<unknown>(apiPath`/agenda/comments/${id}`, { queueOffline: true }),
  addLink: (id: string | number, link: Omit<CardLink, "id">) => apiClient.post<CardLink>(apiPath`/agenda/cards/${id}/links`, link, { queueOffline: true }),
  removeLink: (id: string | number, linkId: string | number) => apiClient.delete<unknown>(apiPath`/agenda/cards/${id}/links/${linkId}`, { queueOffline: true }),
  searchEntities: async (type: AgendaEntityType, text: string): Promise<EntitySearchResult[]> => {
    const entry = agendaEntityTable[type];
    const answer = await apiClient.get<{ items?: Row[] }>(`${entry.endpoint}?q=${encodeURIComponent(text)}&limit=10`, { expect: { object: { items: "list" } } });
    return (answer?.items ?? []).map((row) => ({
      entity_type: type,
      entity_id: present(row.id),
      label: entry.label(row),
      route: entry.route,
    }));
  },
};

/** Agenda queries all start with "agenda"; a change refetches every one of them. */
export const isAgendaQuery = (query: { queryKey: readonly unknown[] }): boolean =>
  typeof query.queryKey[0] === "string" && query.queryKey[0].startsWith("agenda");

/** Today as the agenda counts it: the UTC calendar date. */
export const agendaToday = (now: Date = new Date()): string => now.toISOString().slice(0, 10);

/** A due date is late only before today and only on a card not yet done. */
export const isCardOverdue = (card: Pick<AgendaCard, "due_date" | "is_done">, today: string): boolean =>
  Boolean(card.due_date) && !card.is_done && String(card.due_date).slice(0, 10) < today;

// A card also shows among the user's own cards. On a board it sits inside its list (nested in the
// board's read), which a queued write cannot be matched to: the board shows it once delivered.
declareRecordReads("/agenda/cards", { lists: ["/agenda/my-cards"] });
