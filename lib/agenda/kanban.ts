import type { AgendaBoard, AgendaCard, AgendaList } from "@/lib/api/agenda";

export interface BoardFilters {
  search: string;
  memberId: string | number | null;
  labelId: string | number | null;
  hideDone: boolean;
}

export const noFilters: BoardFilters = { search: "", memberId: null, labelId: null, hideDone: false };

export const filtersActive = (f: BoardFilters): boolean => f.search !== "" || f.memberId !== null || f.labelId !== null || f.hideDone;

export function cardShown(card: AgendaCard, f: BoardFilters): boolean {
  if (f.search && !card.title.toLowerCase().includes(f.search.toLowerCase())) return false;
  if (f.memberId !== null && !(card.assignees ?? []).some((a) => String(a.id) === String(f.memberId))) return false;
  if (f.labelId !== null && !(card.labels ?? []).some((l) => String(l.id) === String(f.labelId))) return false;
  if (f.hideDone && card.is_done) return false;
  return true;
}

/** The count badge of a list and whether its WIP limit is exceeded, from the cards shown. */
export function wipBadge(shown: number, wipLimit: number | null | undefined): { text: string; over: boolean } {
  const limit = wipLimit ?? 0;
  return { text: limit > 0 ? `${shown}/${limit}` : `${shown}`, over: limit > 0 && shown > limit };
}

export const AVATAR_COLORS = [
  "bg-rose-500",
  "bg-orange-500",
  "bg-amber-500",
  "bg-lime-500",
  "bg-emerald-500",
  "bg-teal-500",
  "bg-sky-500",
  "bg-indigo-500",
  "bg-violet-500",
  "bg-fuchsia-500",
] as const;

export function avatarColor(userId: string | number): string {
  const n = Math.abs(Math.trunc(Number(userId))) || 0;
  return AVATAR_COLORS[n % 10];
}

export const avatarInitials = (name: string | null | undefined): string => (name ?? "").slice(0, 2).toUpperCase();

/** Avatars shown in a stack of at most `max`, and the "+{rest}" behind them. */
export function avatarStack<T>(people: T[], max: number): { shown: T[]; rest: number } {
  return { shown: people.slice(0, max), rest: Math.max(0, people.length - max) };
}

export type LocalList = Pick<AgendaList, "id" | "name" | "position" | "is_done_list" | "wip_limit"> & { cards: AgendaCard[] };

export const LIST_PREFIX = "list:";
export const listDropId = (id: string | number): string => `${LIST_PREFIX}${id}`;

/** The list an over-target stands for: a list's own target, or the list holding a card. */
export function targetListOf(lists: LocalList[], overId: string): LocalList | undefined {
  if (overId.startsWith(LIST_PREFIX)) return lists.find((l) => String(l.id) === overId.slice(LIST_PREFIX.length));
  return lists.find((l) => l.cards.some((c) => String(c.id) === overId));
}

/**
 * Where a dropped card lands in the target list: the last index when the list itself is hovered
 * or the hovered card is not found, else the hovered card's index. Indices count every card.
 */
export function dropIndex(list: LocalList, overId: string): number {
  const last = Math.max(0, list.cards.length - 1);
  if (overId.startsWith(LIST_PREFIX)) return last;
  const at = list.cards.findIndex((c) => String(c.id) === overId);
  return at < 0 ? last : at;
}

/** The lists with one card taken out of wherever it is and put into `listId` at `index`. */
export function placeCard(lists: LocalList[], cardId: string | number, listId: string | number, index: number): LocalList[] {
  let moving: AgendaCard | undefined;
  const without = lists.map((l) => {
    const at = l.cards.findIndex((c) => String(c.id) === String(cardId));
    if (at < 0) return l;
    moving = l.cards[at];
    return { ...l, cards: l.cards.filter((_, i) => i !== at) };
  });
  if (!moving) return lists;
  const card = { ...moving, list_id: listId };
  return without.map((l) => {
    if (String(l.id) !== String(listId)) return l;
    const cards = [...l.cards];
    cards.splice(Math.max(0, Math.min(index, cards.length)), 0, card);
    return { ...l, cards };
  });
}

/** The local copy of a board's lists. */
export function localLists(board: AgendaBoard | undefined): LocalList[] {
  return (board?.lists ?? []).map((l) => ({ id: l.id, name: l.name, position: l.position, is_done_list: l.is_done_list, wip_limit: l.wip_limit, cards: [...(l.cards ?? [])] }));
}

export function findCard(lists: LocalList[], cardId: string | number): { list: LocalList; index: number } | null {
  for (const list of lists) {
    const index = list.cards.findIndex((c) => String(c.id) === String(cardId));
    if (index >= 0) return { list, index };
  }
  return null;
}

/** Month-day of a due date ("12-18"), and its colour against today. */
export function dueTone(due: string, today: string): "red" | "amber" | "grey" {
  const day = due.slice(0, 10);
  return day < today ? "red" : day === today ? "amber" : "grey";
}

/** The card moved into the hovered list while dragging over another list; null when nothing changes. */
export function dragOver(lists: LocalList[], activeId: string | number, overId: string): LocalList[] | null {
  const from = findCard(lists, activeId);
  const target = targetListOf(lists, overId);
  if (!from || !target || String(from.list.id) === String(target.id)) return null;
  const at = overId.startsWith(LIST_PREFIX) ? target.cards.length : target.cards.findIndex((c) => String(c.id) === overId);
  return placeCard(lists, activeId, target.id, at < 0 ? target.cards.length : at);
}

/** A drop: the lists after it and the move to send; null for a drop outside every target. */
export function dropMove(
  lists: LocalList[],
  activeId: string | number,
  overId: string | null | undefined,
): { lists: LocalList[]; move: { list_id: string | number; position: number } } | null {
  if (!overId) return null;
  const target = targetListOf(lists, overId);
  if (!target) return null;
  let next = lists;
  const index = dropIndex(target, overId);
  const current = target.cards.findIndex((c) => String(c.id) === String(activeId));
  if (current !== index) next = placeCard(lists, activeId, target.id, index);
  const placed = findCard(next, activeId);
  if (!placed) return null;
  return { lists: next, move: { list_id: target.id, position: Math.max(0, placed.index) } };
}
