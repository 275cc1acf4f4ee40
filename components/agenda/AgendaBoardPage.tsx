"use client";

import { useState } from "react";
import { flushSync } from "react-dom";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, gateReads } from "@/components/ui/read-gate";
import { ApiError } from "@/lib/api/api-error";
import { ArrowLeft, Check, Settings, Tag, Trash2, Users, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, secondaryButton } from "@/components/documents/form-classes";
import { useCompanyId } from "@/components/hr/hr-ui";
import { LoadingSpinner } from "@/components/layout/spinner";
import { agendaApi, isAgendaQuery, type AgendaBoard, type AgendaCard, type AgendaVisibility } from "@/lib/api/agenda";
import { errorText } from "@/lib/api/error-text";
import { teamApi, teamMembersQueryKey } from "@/lib/api/team";
import { useHasPermission } from "@/lib/auth/store";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { Avatar, AvatarStack, agendaPeople } from "./Avatar";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

// Drag and drop is not part of the first load.
const KanbanBoard = dynamic(() => import("./KanbanBoard"), { ssr: false, loading: () => <LoadingSpinner /> });
const AgendaCardModal = dynamic(() => import("./AgendaCardModal").then((m) => m.AgendaCardModal), { ssr: false });

const LABEL_COLORS = ["#ef4444", "#f59e0b", "#10b981", "#3b82f6", "#8b5cf6", "#ec4899", "#64748b", "#06b6d4"];
const fail = (error: unknown) => toast.error(errorText(error, "Operație eșuată."));

/** "/agenda/{id}": one agenda board. */
export function AgendaBoardPage() {
  const id = usePathSegment(1);
  const companyId = useCompanyId();
  const canView = useHasPermission("agenda:view");
  const canEdit = useHasPermission("agenda:edit");
  const canDelete = useHasPermission("agenda:delete");
  // Set while the board is being deleted: the refresh after the write must not read it again.
  const [leaving, setLeaving] = useState(false);
  const board = useQuery({
    queryKey: ["agenda-board", id],
    queryFn: () => agendaApi.getBoard(id),
    enabled: companyId !== null && canView && id !== "" && id !== "_" && !leaving,
    retry: false,
  });
  const [openCard, setOpenCard] = useState<string | number | null>(null);

  if (!canView) return <p className="text-sm text-slate-600">Nu ai permisiunea de a vedea agenda.</p>;
  const missing = (
    <p className="text-sm text-slate-600">
      Board inexistent sau fără acces.{" "}
      <Link href="/agenda" className="font-medium text-indigo-700 hover:underline">
        Înapoi
      </Link>
    </p>
  );
  if (board.isLoading) return <LoadingSpinner />;
  // No access answers 403: as for a board that is not there, no retry would show it.
  if (board.isError && !(board.error instanceof ApiError && (board.error.status === 403 || board.error.status === 404))) {
    return <ReadFailure error={board.error} onRetry={() => board.refetch()} />;
  }
  if (!board.data) return missing;
  const b = board.data;
  return (
    <div className="space-y-4">
      <BoardHeader board={b} canEdit={canEdit} canDelete={canDelete} onLeaving={setLeaving} />
      <KanbanBoard board={b} canEdit={canEdit} onOpenCard={(c: AgendaCard) => setOpenCard(c.id)} />
      {openCard !== null ? <AgendaCardModal cardId={openCard} boardLabels={b.labels ?? []} onClose={() => setOpenCard(null)} /> : null}
    </div>
  );
}

function BoardHeader({ board, canEdit, canDelete, onLeaving }: { board: AgendaBoard; canEdit: boolean; canDelete: boolean; onLeaving: (leaving: boolean) => void }) {
  const queryClient = useQueryClient();
  const router = useRouter();
  const [renaming, setRenaming] = useState(false);
  const [name, setName] = useReadForm(board, () => board.name);
  const [panel, setPanel] = useState<"members" | "labels" | "gear" | null>(null);
  const [labelName, setLabelName] = useState("");
  const [labelColor, setLabelColor] = useState(LABEL_COLORS[0]);
  // Asked when the members panel opens: nothing else on the board shows them.
  const users = useQuery({ queryKey: teamMembersQueryKey, queryFn: () => teamApi.listMembers(), enabled: canEdit && panel === "members" });
  const refetch = () => queryClient.invalidateQueries({ predicate: isAgendaQuery });
  const act = async (write: () => Promise<unknown>) => {
    try {
      await write();
      await refetch();
      return true;
    } catch (error) {
      fail(error);
      return false;
    }
  };
  const members = board.members ?? [];
  const memberIds = new Set(members.map((m) => String(m.id)));
  const labels = board.labels ?? [];
  const toggle = (p: typeof panel) => setPanel((v) => (v === p ? null : p));

  const saveName = () => {
    setRenaming(false);
    const next = name.trim();
    if (next && next !== board.name) void act(() => agendaApi.updateBoard(board.id, { name: next }));
    else setName(board.name);
  };
  const addLabel = async () => {
    if (await act(() => agendaApi.createLabel(board.id, { name: labelName.trim(), color: labelColor }))) setLabelName("");
  };
  const setVisibility = (visibility: AgendaVisibility) => void act(() => agendaApi.updateBoard(board.id, { visibility }));
  const removeBoard = async () => {
    setPanel(null);
    if (!(await confirmDialog("Ștergi board-ul cu tot conținutul?", { danger: true }))) return;
    // Rendered before the delete answers, so the refresh every write brings skips this board.
    flushSync(() => onLeaving(true));
    const outcome = startSave();
    try {
      await agendaApi.deleteBoard(board.id);
      outcome.done("Board șters.");
      await queryClient.invalidateQueries({ queryKey: ["agenda-boards"] });
      router.push("/agenda");
    } catch (error) {
      onLeaving(false);
      fail(error);
    }
  };

  return (
    <header className="space-y-2">
      <div className="flex flex-wrap items-center gap-2">
        <Link href="/agenda" aria-label="Înapoi la agendă" className="rounded p-1 text-slate-600 hover:bg-slate-100">
          <ArrowLeft className="h-5 w-5" aria-hidden />
        </Link>
        <span aria-hidden className="h-3 w-3 rounded-full" style={{ background: board.color || "#cbd5e1" }} />
        {renaming ? (
          <input
            autoFocus
            aria-label="Nume board"
            value={name}
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") e.currentTarget.blur();
              if (e.key === "Escape") {
                setName(board.name);
                setRenaming(false);
              }
            }}
            onBlur={saveName}
            className={`${inputClass} w-72 text-lg font-semibold`}
          />
        ) : (
          <h1 className="text-2xl font-semibold text-slate-900">
            {canEdit ? (
              <button type="button" onClick={() => { setName(board.name); setRenaming(true); }}>
                {board.name}
              </button>
            ) : (
              board.name
            )}
          </h1>
        )}
        {canEdit ? (
          <div className="ml-auto flex flex-wrap items-center gap-2">
            <AvatarStack people={members} max={5} />
            <button type="button" aria-expanded={panel === "members"} className={secondaryButton} onClick={() => toggle("members")}>
              <Users className="h-4 w-4" aria-hidden /> Membri
            </button>
            <button type="button" aria-expanded={panel === "labels"} className={secondaryButton} onClick={() => toggle("labels")}>
              <Tag className="h-4 w-4" aria-hidden /> Etichete
            </button>
            <div className="relative">
              <button type="button" aria-label="Setări board" aria-expanded={panel === "gear"} className={secondaryButton} onClick={() => toggle("gear")}>
                <Settings className="h-4 w-4" aria-hidden />
              </button>
              {panel === "gear" ? (
                <div role="menu" className="absolute right-0 z-30 mt-1 w-52 rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg">
                  <p className="px-2 py-1 text-xs font-semibold uppercase text-slate-500">Vizibilitate</p>
                  {(
                    [
                      ["private", "Privat"],
                      ["company", "Toată firma"],
                    ] as const
                  ).map(([value, label]) => (
                    <button key={value} type="button" role="menuitemradio" aria-checked={board.visibility === value} className="flex w-full items-center justify-between rounded px-2 py-1 hover:bg-slate-100" onClick={() => setVisibility(value)}>
                      {label} {board.visibility === value ? <Check className="h-3.5 w-3.5" aria-hidden /> : null}
                    </button>
                  ))}
                  {canDelete ? (
                    <button type="button" role="menuitem" className="mt-1 flex w-full items-center gap-1 rounded px-2 py-1 text-red-700 hover:bg-red-50" onClick={() => void removeBoard()}>
                      <Trash2 className="h-3.5 w-3.5" aria-hidden /> Șterge board
                    </button>
                  ) : null}
                </div>
              ) : null}
            </div>
          </div>
        ) : null}
      </div>
      {canEdit && panel === "members" ? (
        <section aria-label="Membri board" className="space-y-2 rounded-xl border border-slate-200 bg-white p-3">
          <h2 className="text-sm font-semibold text-slate-800">Membri board</h2>
          {gateReads([users])}
          <div className="flex flex-wrap gap-2">
            {agendaPeople(users.data).map((p) => {
              const on = memberIds.has(String(p.id));
              return (
                <button
                  key={p.id}
                  type="button"
                  aria-pressed={on}
                  onClick={() => void act(() => (on ? agendaApi.removeBoardMember(board.id, p.id) : agendaApi.addBoardMember(board.id, p.id)))}
                  className={`inline-flex items-center gap-1.5 rounded-full py-0.5 pl-0.5 pr-2 text-sm ${on ? "bg-indigo-50 ring-1 ring-indigo-300" : "bg-slate-100"}`}
                >
                  <Avatar person={p} /> {p.name} {on ? <Check className="h-3.5 w-3.5 text-indigo-700" aria-hidden /> : null}
                </button>
              );
            })}
          </div>
        </section>
      ) : null}
      {canEdit && panel === "labels" ? (
        <section aria-label="Etichete board" className="space-y-2 rounded-xl border border-slate-200 bg-white p-3">
          <h2 className="text-sm font-semibold text-slate-800">Etichete board</h2>
          {labels.length === 0 ? (
            <p className="text-sm text-slate-500">Nicio etichetă.</p>
          ) : (
            <div className="flex flex-wrap gap-1.5">
              {labels.map((l) => (
                <span key={l.id} className="inline-flex items-center gap-1 rounded px-2 py-0.5 text-xs font-medium text-white" style={{ background: l.color }}>
                  {l.name || "•"}
                  <button type="button" aria-label={`Șterge eticheta ${l.name || l.color}`} onClick={() => void act(() => agendaApi.deleteLabel(l.id))}>
                    <X className="h-3 w-3" aria-hidden />
                  </button>
                </span>
              ))}
            </div>
          )}
          <div className="flex flex-wrap items-center gap-2">
            <div role="radiogroup" aria-label="Culoare etichetă" className="flex gap-1">
              {LABEL_COLORS.map((c) => (
                <button key={c} type="button" role="radio" aria-checked={labelColor === c} aria-label={c} onClick={() => setLabelColor(c)} className={`h-6 w-6 rounded ${labelColor === c ? "ring-2 ring-slate-900 ring-offset-1" : ""}`} style={{ background: c }} />
              ))}
            </div>
            <input
              aria-label="Nume etichetă"
              placeholder="Nume etichetă..."
              value={labelName}
              onChange={(e) => setLabelName(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") void addLabel();
              }}
              className={`${inputClass} w-48`}
            />
            <button type="button" className={secondaryButton} onClick={() => void addLabel()}>
              Adaugă
            </button>
          </div>
        </section>
      ) : null}
    </header>
  );
}
