"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Plus } from "lucide-react";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { agendaApi, isAgendaQuery, type AgendaVisibility } from "@/lib/api/agenda";
import { useAuthStore, useHasPermission } from "@/lib/auth/store";
import { useSaveAction } from "@/components/ui/use-save-action";

export const BOARD_SWATCHES = ["#3b82f6", "#8b5cf6", "#ec4899", "#f59e0b", "#10b981", "#ef4444", "#06b6d4", "#64748b"] as const;
export const BOARD_DEFAULT_COLOUR = "#cbd5e1";

export function AgendaBoardsPage() {
  const canView = useHasPermission("agenda:view");
  const canCreate = useHasPermission("agenda:create");
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [creating, setCreating] = useState(false);
  const boards = useQuery({
    queryKey: ["agenda-boards", companyId],
    queryFn: () => agendaApi.listBoards(),
    enabled: canView,
  });

  if (!canView) return <p className="text-sm text-slate-600">Nu ai permisiunea de a vedea agenda.</p>;
  const list = Array.isArray(boards.data) ? boards.data : [];

  return (
    <div className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">
        Agendă<span className="text-slate-400"> · </span>
        <span className="text-slate-500">board-uri</span>
      </h1>
      {boards.isLoading ? <p className="text-sm text-slate-600">Se încarcă...</p> : null}
      {boards.isError ? <ReadFailure error={boards.error} fallback="Nu am putut încărca board-urile." onRetry={() => boards.refetch()} /> : null}
      {!boards.isLoading && list.length === 0 && !canCreate ? <p className="text-sm text-slate-600">Niciun board încă.</p> : null}
      {!boards.isLoading ? (
        <ul className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {list.map((board) => (
            <li key={board.id}>
              <Link
                href={`/agenda/${encodeURIComponent(String(board.id))}`}
                className="block overflow-hidden rounded-xl border border-slate-200 bg-white hover:shadow"
              >
                <div data-testid="board-colour" className="h-2" style={{ backgroundColor: board.color || BOARD_DEFAULT_COLOUR }} />
                <div className="space-y-1 p-3">
                  <div className="flex items-center justify-between gap-2">
                    <span className="font-medium text-slate-900">{board.name}</span>
                    <span className="rounded bg-slate-100 px-1.5 py-0.5 text-xs text-slate-700">{board.visibility === "company" ? "Firmă" : "Privat"}</span>
                  </div>
                  {board.description ? <p className="text-sm text-slate-600">{board.description}</p> : null}
                  <p className="text-xs text-slate-500">{board.card_count} carduri</p>
                </div>
              </Link>
            </li>
          ))}
          {canCreate ? (
            <li>
              <button
                type="button"
                onClick={() => setCreating(true)}
                className="flex h-full min-h-24 w-full items-center justify-center gap-1 rounded-xl border-2 border-dashed border-slate-300 text-sm text-slate-600 hover:bg-slate-50"
              >
                <Plus className="h-4 w-4" aria-hidden /> Board nou
              </button>
            </li>
          ) : null}
        </ul>
      ) : null}
      {creating ? <NewBoardDialog onClose={() => setCreating(false)} /> : null}
    </div>
  );
}

function NewBoardDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [name, setName] = useState("");
  const [color, setColor] = useState<string>(BOARD_SWATCHES[0]);
  const [visibility, setVisibility] = useState<AgendaVisibility>("private");
  const { saving, runSave: runSaving } = useSaveAction();
  const trimmed = name.trim();

  const create = async () => {
    if (!trimmed || saving) return;
    await runSaving(async (done) => {
      await agendaApi.createBoard({ name: trimmed, visibility, color });
      done("Board creat.");
      await queryClient.invalidateQueries({ predicate: isAgendaQuery });
      onClose();
    }, "Creare eșuată.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Board nou"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Anulează
          </button>
          <button type="button" className={primaryButton} disabled={!trimmed || saving} onClick={() => void create()}>
            Creează board
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <label className="block">
          <span className={labelClass}>Nume</span>
          <input
            autoFocus
            className={inputClass}
            value={name}
            placeholder="ex: Vânzări Q3"
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") {
                e.preventDefault();
                void create();
              }
            }}
          />
        </label>
        <fieldset>
          <legend className={labelClass}>Culoare</legend>
          <div className="flex flex-wrap gap-2">
            {BOARD_SWATCHES.map((swatch) => (
              <button
                key={swatch}
                type="button"
                aria-label={swatch}
                aria-pressed={color === swatch}
                onClick={() => setColor(swatch)}
                className={`h-7 w-7 rounded-full ${color === swatch ? "ring-2 ring-slate-900 ring-offset-2" : ""}`}
                style={{ backgroundColor: swatch }}
              />
            ))}
          </div>
        </fieldset>
        <fieldset>
          <legend className={labelClass}>Vizibilitate</legend>
          <div className="flex gap-4 text-sm">
            <label className="flex items-center gap-1">
              <input type="radio" name="board-visibility" checked={visibility === "private"} onChange={() => setVisibility("private")} /> Privat
            </label>
            <label className="flex items-center gap-1">
              <input type="radio" name="board-visibility" checked={visibility === "company"} onChange={() => setVisibility("company")} /> Toată firma
            </label>
          </div>
        </fieldset>
      </div>
    </PanelDialog>
  );
}
