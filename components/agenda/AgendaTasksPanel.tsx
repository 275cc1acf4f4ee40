"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { CheckSquare, Plus, Square } from "lucide-react";
import { inputClass, primaryButton } from "@/components/documents/form-classes";
import { agendaApi, agendaToday, isAgendaQuery, isCardOverdue, type AgendaEntityType } from "@/lib/api/agenda";
import { useHasPermission } from "@/lib/auth/store";
import { useSaveAction } from "@/components/ui/use-save-action";

/** The agenda tasks linked to one record, shown on that record's page. */
export function AgendaTasksPanel({
  entityType,
  entityId,
  entityLabel,
  route = "",
}: {
  entityType: AgendaEntityType;
  entityId: string | number;
  entityLabel: string;
  route?: string;
}) {
  const canView = useHasPermission("agenda:view");
  if (!canView) return null;
  return <TasksPanelBody entityType={entityType} entityId={entityId} entityLabel={entityLabel} route={route} />;
}

function TasksPanelBody({ entityType, entityId, entityLabel, route }: { entityType: AgendaEntityType; entityId: string | number; entityLabel: string; route: string }) {
  const canCreate = useHasPermission("agenda:create");
  const queryClient = useQueryClient();
  const cards = useQuery({
    queryKey: ["agenda-entity-cards", entityType, entityId],
    queryFn: () => agendaApi.cardsForEntity(entityType, entityId),
    enabled: entityId !== "" && entityId !== null && entityId !== undefined,
  });
  const [adding, setAdding] = useState(false);
  const [title, setTitle] = useState("");
  const [boardId, setBoardId] = useState<string>("");
  const { saving: busy, runSave } = useSaveAction();
  const boards = useQuery({ queryKey: ["agenda-boards-mini"], queryFn: () => agendaApi.listBoards(), enabled: adding });
  const boardList = Array.isArray(boards.data) ? boards.data : [];
  const chosenBoard = boardId || (boardList[0] ? String(boardList[0].id) : "");
  const list = Array.isArray(cards.data) ? cards.data : [];
  const today = agendaToday();

  const refetchAgenda = () => queryClient.invalidateQueries({ predicate: isAgendaQuery });

  const toggle = (id: string | number) =>
    runSave(async () => {
      await agendaApi.toggleDone(id);
      await refetchAgenda();
      // Each card's tick on its own: a second card's tick is not lost while the first runs.
    }, "Actualizare eșuată.", undefined, `card-${id}`);

  const create = async () => {
    const text = title.trim();
    if (!text || !chosenBoard) return;
    await runSave(async (done) => {
      await agendaApi.createCard({
        board_id: boardList.find((b) => String(b.id) === chosenBoard)?.id ?? chosenBoard,
        title: text,
        links: [{ entity_type: entityType, entity_id: String(entityId), label_snapshot: entityLabel, route }],
      });
      done("Task creat.");
      setAdding(false);
      setTitle("");
      await refetchAgenda();
    }, "Creare eșuată.");
  };

  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4 text-sm" aria-label="Task-uri agendă">
      <div className="mb-2 flex items-center justify-between">
        <h2 className="font-semibold text-slate-900">
          {" Task-uri agendă"}
          {list.length > 0 ? ` (${list.length})` : ""}
        </h2>
        {canCreate ? (
          <button type="button" onClick={() => setAdding((a) => !a)} className="inline-flex items-center gap-1 text-blue-700">
            <Plus className="h-4 w-4" aria-hidden /> Task nou
          </button>
        ) : null}
      </div>
      {adding ? (
        <div role="group" aria-label="Task nou" className="mb-3 space-y-2 rounded-md border border-slate-200 p-2">
          <input
            autoFocus
            className={inputClass}
            value={title}
            placeholder="Ce trebuie făcut?"
            onChange={(e) => setTitle(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") {
                e.preventDefault();
                void create();
              }
            }}
          />
          {gateReads([boards]) ?? (
            <div className="flex gap-2">
              <select className={inputClass} value={chosenBoard} onChange={(e) => setBoardId(e.target.value)} aria-label="Board">
                {boardList.length === 0 ? <option value="">Niciun board</option> : null}
                {boardList.map((b) => (
                  <option key={b.id} value={String(b.id)}>
                    {b.name}
                  </option>
                ))}
              </select>
              <button type="button" className={primaryButton} disabled={!title.trim() || !chosenBoard || busy} onClick={() => void create()}>
                Adaugă
              </button>
            </div>
          )}
        </div>
      ) : null}
      {gateReads([cards], { loading: null }) ?? (list.length === 0 && !cards.isLoading ? <p className="text-slate-500">Niciun task asociat.</p> : null)}
      <ul className="space-y-1">
        {list.map((card) => {
          const late = isCardOverdue(card, today);
          return (
            <li key={card.id} className="flex items-center gap-2">
              <button type="button" aria-label={card.is_done ? "Marchează nefinalizat" : "Marchează finalizat"} onClick={() => void toggle(card.id)}>
                {card.is_done ? <CheckSquare className="h-4 w-4 text-emerald-600" aria-hidden /> : <Square className="h-4 w-4 text-slate-400" aria-hidden />}
              </button>
              {card.board_id !== null && card.board_id !== undefined && card.board_id !== "" ? (
                <Link href={`/agenda/${encodeURIComponent(String(card.board_id))}`} className={`min-w-0 flex-1 truncate hover:underline ${card.is_done ? "line-through text-slate-400" : ""}`}>
                  {card.title}
                </Link>
              ) : (
                <span className={`min-w-0 flex-1 truncate ${card.is_done ? "line-through text-slate-400" : ""}`}>{card.title}</span>
              )}
              {card.due_date ? (
                <span data-late={late ? "true" : "false"} className={`text-xs ${late ? "font-medium text-red-600" : "text-slate-500"}`}>
                  {String(card.due_date).slice(-5)}
                </span>
              ) : null}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
