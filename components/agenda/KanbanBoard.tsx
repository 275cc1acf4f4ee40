"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { DndContext, DragOverlay, MouseSensor, TouchSensor, closestCorners, pointerWithin, useDroppable, useSensor, useSensors, type CollisionDetection, type DragEndEvent, type DragOverEvent, type DragStartEvent } from "@dnd-kit/core";
import { SortableContext, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, CheckCircle2, CheckSquare, Link2, MessageSquare, MoreHorizontal, Plus, Trash2, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { agendaApi, agendaPriorityLabels, agendaToday, isAgendaQuery, type AgendaBoard, type AgendaCard, type AgendaPriority } from "@/lib/api/agenda";
import { errorText } from "@/lib/api/error-text";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { cardShown, dragOver, dropMove, dueTone, filtersActive, findCard, LIST_PREFIX, listDropId, localLists, noFilters, wipBadge, type BoardFilters, type LocalList } from "@/lib/agenda/kanban";
import { Avatar, AvatarStack } from "./Avatar";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const fail = (error: unknown) => toast.error(errorText(error, "Operație eșuată."));

const PRIORITY_OUTLINE: Record<string, string> = { low: "ring-sky-300", medium: "ring-amber-300", high: "ring-orange-400", urgent: "ring-red-500" };
const PRIORITY_BADGE: Record<string, string> = { low: "bg-sky-100 text-sky-800", medium: "bg-amber-100 text-amber-800", high: "bg-orange-100 text-orange-800", urgent: "bg-red-100 text-red-800" };
const DUE_TONE = { red: "text-red-600", amber: "text-amber-600", grey: "text-slate-500" } as const;

const cardsOf = (listId: string) => `cards:${listId}`;

// Closest corners among the list under the pointer and its other cards: the dragged card never
// lands on itself, so its own list's header counts as the list. Choosing the list by the pointer
// keeps the target still while the card moves between lists (closest corners over every list
// flips between two of them as the moved card reshapes them, and each flip moves the card
// again). A pointer over no list is over nothing, so a release there moves nothing.
const collision: CollisionDetection = (args) => {
  const lists = args.droppableContainers.filter((c) => String(c.id).startsWith(LIST_PREFIX));
  const [hit] = pointerWithin({ ...args, droppableContainers: lists });
  if (!hit) return [];
  const inList = args.droppableContainers.filter((c) => c.id === hit.id || (c.id !== args.active.id && c.data.current?.sortable?.containerId === cardsOf(String(hit.id))));
  return closestCorners({ ...args, droppableContainers: inList });
};

export interface KanbanBoardProps {
  board: AgendaBoard;
  canEdit: boolean;
  onOpenCard: (card: AgendaCard) => void;
}

/** The board's lists with drag and drop, filters and inline creation. */
export default function KanbanBoard({ board, canEdit, onOpenCard }: KanbanBoardProps) {
  const queryClient = useQueryClient();
  const [lists, setLists] = useState<LocalList[]>(() => localLists(board));
  const [activeId, setActiveId] = useState<string | null>(null);
  const [filters, setFilters] = useState<BoardFilters>(noFilters);
  const [addingList, setAddingList] = useState(false);
  const [listName, setListName] = useState("");
  // The server answer the copy was last built from; a new answer replaces the copy, never during a drag.
  const builtFrom = useRef<AgendaBoard | null>(board);
  const latest = useRef(board);
  latest.current = board;

  useEffect(() => {
    if (activeId !== null || builtFrom.current === board) return;
    builtFrom.current = board;
    setLists(localLists(board));
  }, [board, activeId]);

  const rebuild = useCallback(() => {
    builtFrom.current = latest.current;
    setLists(localLists(latest.current));
  }, []);
  const refetch = () => queryClient.invalidateQueries({ predicate: isAgendaQuery });

  const sensors = useSensors(useSensor(MouseSensor, { activationConstraint: { distance: 6 } }), useSensor(TouchSensor, { activationConstraint: { delay: 200, tolerance: 8 } }));

  const onDragStart = (e: DragStartEvent) => setActiveId(String(e.active.id));
  const onDragOver = (e: DragOverEvent) => {
    if (!e.over) return;
    const next = dragOver(lists, e.active.id, String(e.over.id));
    if (next) setLists(next);
  };
  const onDragEnd = (e: DragEndEvent) => {
    const cardId = String(e.active.id);
    const drop = dropMove(lists, cardId, e.over ? String(e.over.id) : null);
    // The answer on screen is older than this drop: only a newer one may replace the copy.
    builtFrom.current = latest.current;
    setActiveId(null);
    if (!drop) {
      rebuild();
      return;
    }
    setLists(drop.lists);
    agendaApi.moveCard(cardId, drop.move.list_id, drop.move.position).then(
      () => void refetch(),
      (error: unknown) => {
        fail(error);
        void refetch().then(rebuild);
      },
    );
  };
  const onDragCancel = () => {
    setActiveId(null);
    rebuild();
  };

  const active = activeId ? findCard(lists, activeId) : null;
  const members = board.members ?? [];
  const labels = board.labels ?? [];

  const createList = async () => {
    const name = listName.trim();
    if (!name) return;
    const outcome = startSave();
    try {
      await agendaApi.createList(board.id, name);
      outcome.settle();
      setListName("");
      setAddingList(false);
      await refetch();
    } catch (error) {
      fail(error);
    }
  };

  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-center gap-2 text-sm">
        <div className="w-56">
          <input aria-label="Caută card" placeholder="Caută card..." value={filters.search} onChange={(e) => setFilters({ ...filters, search: e.target.value })} className={inputClass} />
        </div>
        {members.length ? (
          <div className="w-44">
            <select aria-label="Membru" value={filters.memberId === null ? "" : String(filters.memberId)} onChange={(e) => setFilters({ ...filters, memberId: e.target.value || null })} className={inputClass}>
              <option value="">Toți membrii</option>
              {members.map((m) => (
                <option key={m.id} value={String(m.id)}>
                  {m.name}
                </option>
              ))}
            </select>
          </div>
        ) : null}
        {labels.length ? (
          <div className="w-44">
            <select aria-label="Etichetă" value={filters.labelId === null ? "" : String(filters.labelId)} onChange={(e) => setFilters({ ...filters, labelId: e.target.value || null })} className={inputClass}>
              <option value="">Toate etichetele</option>
              {labels.map((l) => (
                <option key={l.id} value={String(l.id)}>
                  {l.name || l.color}
                </option>
              ))}
            </select>
          </div>
        ) : null}
        <label className="inline-flex items-center gap-1.5 text-slate-700">
          <input type="checkbox" checked={filters.hideDone} onChange={(e) => setFilters({ ...filters, hideDone: e.target.checked })} /> Ascunde finalizate
        </label>
        {filtersActive(filters) ? (
          <button type="button" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline" onClick={() => setFilters(noFilters)}>
            <X className="h-3.5 w-3.5" aria-hidden /> Curăță filtre
          </button>
        ) : null}
        <span className="ml-auto">
          <AvatarStack people={members} max={6} />
        </span>
      </div>

      <DndContext sensors={sensors} collisionDetection={collision} onDragStart={onDragStart} onDragOver={onDragOver} onDragEnd={onDragEnd} onDragCancel={onDragCancel}>
        <div className="flex items-start gap-3 overflow-x-auto overscroll-x-contain pb-3">
          {lists.map((list) => (
            <ListColumn key={list.id} list={list} boardId={board.id} filters={filters} canEdit={canEdit} onOpenCard={onOpenCard} refetch={refetch} />
          ))}
          {canEdit ? (
            <div className="w-72 shrink-0">
              {addingList ? (
                <div className="space-y-2 rounded-xl bg-slate-100 p-3">
                  <input
                    autoFocus
                    aria-label="Nume coloană"
                    placeholder="Nume coloană..."
                    value={listName}
                    onChange={(e) => setListName(e.target.value)}
                    onKeyDown={(e) => {
                      if (e.key === "Enter") void createList();
                      if (e.key === "Escape") setAddingList(false);
                    }}
                    className={inputClass}
                  />
                  <button type="button" className={primaryButton} onClick={() => void createList()}>
                    Adaugă
                  </button>
                </div>
              ) : (
                <button type="button" onClick={() => setAddingList(true)} className="inline-flex w-full items-center gap-1 rounded-xl border border-dashed border-slate-300 p-3 text-sm text-slate-600 hover:bg-slate-50">
                  <Plus className="h-4 w-4" aria-hidden /> Adaugă coloană
                </button>
              )}
            </div>
          ) : null}
        </div>
        <DragOverlay>
          {active ? (
            <div data-testid="drag-overlay">
              <CardTile card={active.list.cards[active.index]} overlay />
            </div>
          ) : null}
        </DragOverlay>
      </DndContext>
    </div>
  );
}

function ListColumn({
  list,
  boardId,
  filters,
  canEdit,
  onOpenCard,
  refetch,
}: {
  list: LocalList;
  boardId: string | number;
  filters: BoardFilters;
  canEdit: boolean;
  onOpenCard: (card: AgendaCard) => void;
  refetch: () => Promise<unknown>;
}) {
  const { setNodeRef, isOver } = useDroppable({ id: listDropId(list.id) });
  const shown = useMemo(() => list.cards.filter((c) => cardShown(c, filters)), [list.cards, filters]);
  const badge = wipBadge(shown.length, list.wip_limit);
  const [renaming, setRenaming] = useState(false);
  const [name, setName] = useReadForm(list, () => list.name);
  const [menu, setMenu] = useState(false);
  const [adding, setAdding] = useState(false);
  const [title, setTitle] = useState("");

  const saveName = async () => {
    setRenaming(false);
    const next = name.trim();
    if (!next || next === list.name) {
      setName(list.name);
      return;
    }
    const outcome = startSave();
    try {
      await agendaApi.updateList(list.id, next);
      outcome.settle();
      await refetch();
    } catch (error) {
      fail(error);
      setName(list.name);
    }
  };
  const remove = async () => {
    setMenu(false);
    if (!(await confirmDialog("Ștergi coloana? Cardurile rămân fără listă.", { danger: true }))) return;
    const outcome = startSave();
    try {
      await agendaApi.deleteList(list.id);
      outcome.done("Coloană ștearsă.");
      await refetch();
    } catch (error) {
      fail(error);
    }
  };
  const addCard = async () => {
    const text = title.trim();
    if (!text) return;
    const outcome = startSave();
    try {
      await agendaApi.createCard({ board_id: boardId, list_id: list.id, title: text });
      outcome.settle();
      setTitle("");
      await refetch();
    } catch (error) {
      fail(error);
    }
  };

  return (
    <section ref={setNodeRef} aria-label={`Coloana ${list.name}`} data-testid={`list-${list.id}`} className={`flex w-72 shrink-0 flex-col gap-2 rounded-xl p-3 ${isOver ? "bg-indigo-50" : "bg-slate-100"}`}>
      <header data-testid={`list-header-${list.id}`} className="flex items-center gap-2">
        {renaming ? (
          <input
            autoFocus
            aria-label="Nume coloană"
            value={name}
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") e.currentTarget.blur();
              if (e.key === "Escape") {
                setName(list.name);
                setRenaming(false);
              }
            }}
            onBlur={() => void saveName()}
            className={`${inputClass} py-1`}
          />
        ) : (
          <h2 className="min-w-0 flex-1 truncate text-sm font-semibold text-slate-800">
            {canEdit ? (
              <button type="button" className="max-w-full truncate text-left" onClick={() => { setName(list.name); setRenaming(true); }}>
                {list.name}
              </button>
            ) : (
              list.name
            )}
          </h2>
        )}
        <span data-testid="list-count" className={`rounded-full px-2 text-xs font-medium ${badge.over ? "bg-red-600 text-white" : "bg-white text-slate-600"}`}>
          {badge.text}
        </span>
        {list.is_done_list ? <CheckCircle2 className="h-4 w-4 text-emerald-600" aria-label="Listă finalizate" /> : null}
        {canEdit ? (
          <div className="relative">
            <button type="button" aria-label={`Meniu ${list.name}`} aria-expanded={menu} onClick={() => setMenu((v) => !v)} className="rounded p-0.5 text-slate-500 hover:bg-white">
              <MoreHorizontal className="h-4 w-4" aria-hidden />
            </button>
            {menu ? (
              <div role="menu" className="absolute right-0 z-20 mt-1 w-44 rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg">
                <button type="button" role="menuitem" className="block w-full rounded px-2 py-1 text-left hover:bg-slate-100" onClick={() => { setMenu(false); setName(list.name); setRenaming(true); }}>
                  Redenumește
                </button>
                <button type="button" role="menuitem" className="flex w-full items-center gap-1 rounded px-2 py-1 text-left text-red-700 hover:bg-red-50" onClick={() => void remove()}>
                  <Trash2 className="h-3.5 w-3.5" aria-hidden /> Șterge coloana
                </button>
              </div>
            ) : null}
          </div>
        ) : null}
      </header>
      <SortableContext id={cardsOf(listDropId(list.id))} items={shown.map((c) => String(c.id))} strategy={verticalListSortingStrategy}>
        <div className="flex min-h-8 flex-col gap-2">
          {shown.map((c) => (
            <SortableTile key={c.id} card={c} onOpen={onOpenCard} />
          ))}
        </div>
      </SortableContext>
      {canEdit ? (
        adding ? (
          <div className="space-y-2">
            <textarea
              autoFocus
              aria-label="Titlu card"
              placeholder="Titlu card..."
              rows={2}
              value={title}
              onChange={(e) => setTitle(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter" && !e.shiftKey) {
                  e.preventDefault();
                  void addCard();
                }
                if (e.key === "Escape") setAdding(false);
              }}
              className={inputClass}
            />
            <div className="flex gap-2">
              <button type="button" className={primaryButton} onClick={() => void addCard()}>
                Adaugă
              </button>
              <button type="button" aria-label="Închide" className={secondaryButton} onClick={() => setAdding(false)}>
                <X className="h-4 w-4" aria-hidden />
              </button>
            </div>
          </div>
        ) : (
          <button type="button" onClick={() => setAdding(true)} className="inline-flex items-center gap-1 rounded px-1 py-1 text-left text-sm text-slate-600 hover:bg-white">
            <Plus className="h-4 w-4" aria-hidden /> Adaugă card
          </button>
        )
      ) : null}
    </section>
  );
}

function SortableTile({ card, onOpen }: { card: AgendaCard; onOpen: (card: AgendaCard) => void }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: String(card.id) });
  return (
    <div
      ref={setNodeRef}
      style={{ transform: transform ? `translate3d(${transform.x}px, ${transform.y}px, 0)` : undefined, transition }}
      {...attributes}
      {...listeners}
      data-testid="card-tile"
      data-card-id={String(card.id)}
      className={`touch-manipulation select-none ${isDragging ? "opacity-40" : ""}`}
      onClick={() => onOpen(card)}
    >
      <CardTile card={card} />
    </div>
  );
}

function CardTile({ card, overlay = false }: { card: AgendaCard; overlay?: boolean }) {
  const priority = card.priority as AgendaPriority;
  const total = card.checklist_total ?? 0;
  const doneItems = card.checklist_done ?? 0;
  const today = agendaToday();
  return (
    <article
      className={`cursor-pointer space-y-1.5 overflow-hidden rounded-lg bg-white p-2.5 text-sm shadow-sm ring-1 ${ownEntry(PRIORITY_OUTLINE, priority) ?? "ring-slate-200"} ${card.is_done ? "opacity-70" : ""} ${overlay ? "rotate-2 shadow-lg" : ""}`}
    >
      {card.color ? <div aria-hidden className="-mx-2.5 -mt-2.5 mb-1 h-1.5" style={{ background: card.color }} /> : null}
      {(card.labels ?? []).length ? (
        <div className="flex flex-wrap gap-1">
          {card.labels!.map((l) => (
            <span key={l.id} title={l.name} className="h-1.5 w-8 rounded-full" style={{ background: l.color || "#94a3b8" }} />
          ))}
        </div>
      ) : null}
      <p data-testid="card-title" className={`font-medium text-slate-900 ${card.is_done ? "line-through" : ""}`}>
        {card.title}
      </p>
      <div className="flex flex-wrap items-center gap-2 text-xs text-slate-500">
        {priority ? (
          <span className={`inline-flex items-center gap-0.5 rounded px-1.5 py-0.5 font-medium ${ownEntry(PRIORITY_BADGE, priority) ?? ""}`}>
            {priority === "urgent" ? (
              <>
                <AlertTriangle className="h-3 w-3" aria-hidden /> Urgent
              </>
            ) : (
              (ownEntry(agendaPriorityLabels, priority) ?? priority)
            )}
          </span>
        ) : null}
        {card.due_date ? <span className={DUE_TONE[dueTone(card.due_date, today)]}>{card.due_date.slice(0, 10).slice(-5)}</span> : null}
        {total > 0 ? (
          <span className={`inline-flex items-center gap-0.5 ${doneItems === total ? "text-emerald-600" : ""}`}>
            <CheckSquare className="h-3 w-3" aria-hidden /> {doneItems}/{total}
          </span>
        ) : null}
        {(card.comment_count ?? 0) > 0 ? (
          <span className="inline-flex items-center gap-0.5">
            <MessageSquare className="h-3 w-3" aria-hidden /> {card.comment_count}
          </span>
        ) : null}
        {(card.link_count ?? 0) > 0 ? (
          <span className="inline-flex items-center gap-0.5">
            <Link2 className="h-3 w-3" aria-hidden /> {card.link_count}
          </span>
        ) : null}
        {(card.assignees ?? []).length ? (
          <span className="ml-auto inline-flex -space-x-1.5">
            {card.assignees!.slice(0, 3).map((a) => (
              <Avatar key={a.id} person={a} size="h-5 w-5" />
            ))}
          </span>
        ) : null}
      </div>
    </article>
  );
}
