"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Calendar, Check, CheckSquare, History, Link2, MessageSquare, Plus, Tag, Trash2, UserPlus, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, secondaryButton } from "@/components/documents/form-classes";
import { LoadingSpinner } from "@/components/layout/spinner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { agendaApi, agendaPriorityLabels, isAgendaQuery, type AgendaCard, type AgendaLabel, type AgendaPriority, type CardPatch, type EntitySearchResult } from "@/lib/api/agenda";
import { errorText } from "@/lib/api/error-text";
import { teamApi, teamMembersQueryKey } from "@/lib/api/team";
import { safeInternalTarget } from "@/lib/auth/safe-next";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { Avatar, agendaPeople } from "./Avatar";
import { EntityPicker } from "./EntityPicker";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const PRIORITIES: AgendaPriority[] = ["", "low", "medium", "high", "urgent"];
const fail = (error: unknown) => toast.error(errorText(error, "Operație eșuată."));

/** One agenda card, read and edited; every change is saved at once. */
export function AgendaCardModal({ cardId, boardLabels, onClose }: { cardId: string | number; boardLabels: AgendaLabel[]; onClose: () => void }) {
  const queryClient = useQueryClient();
  const queryKey = ["agenda-card", String(cardId)];
  const card = useQuery({ queryKey, queryFn: () => agendaApi.getCard(cardId) });
  const users = useQuery({ queryKey: teamMembersQueryKey, queryFn: () => teamApi.listMembers() });
  const [text, setText] = useReadForm(card.data ?? null, (read) => ({ title: read?.title ?? "", content: read?.content ?? "" }), String(cardId));
  const { title, content } = text;
  const setTitle = (value: string) => setText((t) => ({ ...t, title: value }));
  const setContent = (value: string) => setText((t) => ({ ...t, content: value }));
  const [item, setItem] = useState("");
  const [comment, setComment] = useState("");
  const [picking, setPicking] = useState(false);
  const [addingMember, setAddingMember] = useState(false);

  const patchCache = (update: (c: AgendaCard) => AgendaCard) => queryClient.setQueryData<AgendaCard>(queryKey, (c) => (c ? update(c) : c));
  const refetchBoard = () => queryClient.invalidateQueries({ predicate: isAgendaQuery });
  /** A change whose answer is the whole card; the board shows it too. */
  const cardChange = async (write: () => Promise<AgendaCard>) => {
    try {
      const next = await write();
      patchCache(() => next);
      await refetchBoard();
    } catch (error) {
      fail(error);
    }
  };
  const update = (body: CardPatch) => cardChange(() => agendaApi.updateCard(cardId, body));

  const c = card.data;
  if (!c) {
    return (
      <PanelDialog open onClose={onClose} size="lg" title="Card" reads={[card, users]}>
        <LoadingSpinner />
      </PanelDialog>
    );
  }

  const checklist = c.checklist ?? [];
  const done = checklist.filter((i) => i.is_done).length;
  const assigned = new Set((c.assignees ?? []).map((a) => String(a.id)));
  const onCard = new Set((c.labels ?? []).map((l) => String(l.id)));
  const people = agendaPeople(users.data);

  const addItem = async () => {
    const text = item.trim();
    if (!text) return;
    const outcome = startSave();
    try {
      const added = await agendaApi.addChecklistItem(cardId, text);
      outcome.settle();
      setItem("");
      patchCache((x) => ({ ...x, checklist: [...(x.checklist ?? []), added] }));
      await refetchBoard();
    } catch (error) {
      fail(error);
    }
  };
  const toggleItem = async (itemId: string | number, isDone: boolean) => {
    const outcome = startSave();
    try {
      const changed = await agendaApi.updateChecklistItem(itemId, !isDone);
      outcome.settle();
      patchCache((x) => ({ ...x, checklist: (x.checklist ?? []).map((i) => (String(i.id) === String(itemId) ? changed : i)) }));
      await refetchBoard();
    } catch (error) {
      fail(error);
    }
  };
  const removeItem = async (itemId: string | number) => {
    const outcome = startSave();
    try {
      await agendaApi.deleteChecklistItem(itemId);
      outcome.settle();
      patchCache((x) => ({ ...x, checklist: (x.checklist ?? []).filter((i) => String(i.id) !== String(itemId)) }));
      await refetchBoard();
    } catch (error) {
      fail(error);
    }
  };
  // Comments and links change only this card's answer: the board is not refetched for them.
  const addComment = async () => {
    const body = comment.trim();
    if (!body) return;
    const outcome = startSave();
    try {
      const added = (await agendaApi.addComment(cardId, body)) as NonNullable<AgendaCard["comments"]>[number];
      outcome.settle();
      setComment("");
      patchCache((x) => ({ ...x, comments: [...(x.comments ?? []), added] }));
    } catch (error) {
      fail(error);
    }
  };
  const addLink = async (picked: EntitySearchResult) => {
    const outcome = startSave();
    try {
      const link = await agendaApi.addLink(cardId, { entity_type: picked.entity_type, entity_id: picked.entity_id, label_snapshot: picked.label, route: picked.route });
      outcome.settle();
      setPicking(false);
      patchCache((x) => ({ ...x, links: [...(x.links ?? []), link] }));
    } catch (error) {
      fail(error);
    }
  };
  const removeLink = async (linkId: string | number) => {
    const outcome = startSave();
    try {
      await agendaApi.removeLink(cardId, linkId);
      outcome.settle();
      patchCache((x) => ({ ...x, links: (x.links ?? []).filter((l) => String(l.id) !== String(linkId)) }));
    } catch (error) {
      fail(error);
    }
  };
  const toggleMember = (userId: string | number) =>
    cardChange(() => (assigned.has(String(userId)) ? agendaApi.removeAssignee(cardId, userId) : agendaApi.addAssignee(cardId, userId)));
  const toggleLabel = (labelId: string | number) =>
    cardChange(() => (onCard.has(String(labelId)) ? agendaApi.detachLabel(cardId, labelId) : agendaApi.attachLabel(cardId, labelId)));
  const remove = async () => {
    if (!(await confirmDialog("Ștergi cardul?", { danger: true }))) return;
    const outcome = startSave();
    try {
      await agendaApi.deleteCard(cardId);
      outcome.done("Card șters.");
      onClose();
      queryClient.removeQueries({ queryKey });
      await refetchBoard();
    } catch (error) {
      fail(error);
    }
  };

  return (
    <PanelDialog open onClose={onClose} size="lg" title="Card" reads={[card, users]}>
      <div className="grid gap-5 md:grid-cols-[1fr_13rem]">
        <div className="min-w-0 space-y-4">
          <div className="flex items-start gap-2">
            <button
              type="button"
              aria-pressed={c.is_done}
              aria-label={c.is_done ? "Marchează nefinalizat" : "Marchează finalizat"}
              onClick={() => void update({ is_done: !c.is_done })}
              className={`mt-1 inline-flex h-5 w-5 shrink-0 items-center justify-center rounded-full border ${c.is_done ? "border-emerald-600 bg-emerald-600 text-white" : "border-slate-400"}`}
            >
              {c.is_done ? <Check className="h-3.5 w-3.5" aria-hidden /> : null}
            </button>
            <textarea
              aria-label="Titlu"
              rows={1}
              value={title}
              onChange={(e) => setTitle(e.target.value)}
              onBlur={() => {
                const next = title.trim();
                if (next && next !== c.title) void update({ title: next });
              }}
              className={`${inputClass} resize-none text-base font-semibold ${c.is_done ? "line-through" : ""}`}
            />
          </div>
          {(c.labels ?? []).length ? (
            <div className="flex flex-wrap gap-1">
              {c.labels!.map((l) => (
                <span key={l.id} className="rounded px-2 py-0.5 text-xs font-medium text-white" style={{ background: l.color || "#94a3b8" }}>
                  {l.name || "•"}
                </span>
              ))}
            </div>
          ) : null}
          <div>
            <label htmlFor="card-content" className={labelClass}>
              Descriere
            </label>
            <textarea
              id="card-content"
              rows={4}
              value={content}
              placeholder="Adaugă o descriere detaliată..."
              onChange={(e) => setContent(e.target.value)}
              onBlur={() => {
                if (content !== (c.content ?? "")) void update({ content });
              }}
              className={inputClass}
            />
          </div>

          <section aria-label="Checklist" className="space-y-2">
            <h3 className="inline-flex items-center gap-1 text-sm font-semibold text-slate-800">
              <CheckSquare className="h-4 w-4" aria-hidden /> Checklist {checklist.length ? <span className="font-normal text-slate-500">{`${done}/${checklist.length}`}</span> : null}
            </h3>
            {checklist.length ? (
              <div className="h-1.5 rounded-full bg-slate-100">
                <div className="h-1.5 rounded-full bg-emerald-500" style={{ width: `${(done / checklist.length) * 100}%` }} />
              </div>
            ) : null}
            <ul className="space-y-1">
              {checklist.map((i) => (
                <li key={i.id} className="flex items-center gap-2 text-sm">
                  <button
                    type="button"
                    aria-pressed={i.is_done}
                    aria-label={`Bifează ${i.text}`}
                    onClick={() => void toggleItem(i.id, i.is_done)}
                    className={`inline-flex h-4 w-4 items-center justify-center rounded-full border ${i.is_done ? "border-emerald-600 bg-emerald-600 text-white" : "border-slate-400"}`}
                  >
                    {i.is_done ? <Check className="h-3 w-3" aria-hidden /> : null}
                  </button>
                  <span className={`flex-1 ${i.is_done ? "text-slate-400 line-through" : ""}`}>{i.text}</span>
                  <button type="button" aria-label={`Șterge ${i.text}`} onClick={() => void removeItem(i.id)} className="text-slate-400 hover:text-red-700">
                    <X className="h-3.5 w-3.5" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
            <div className="flex gap-2">
              <input
                aria-label="Sub-task nou"
                value={item}
                placeholder="Adaugă un sub-task..."
                onChange={(e) => setItem(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") {
                    e.preventDefault();
                    void addItem();
                  }
                }}
                className={inputClass}
              />
              <button type="button" aria-label="Adaugă sub-task" className={secondaryButton} onClick={() => void addItem()}>
                <Plus className="h-4 w-4" aria-hidden />
              </button>
            </div>
          </section>

          <section aria-label="Legături" className="space-y-2">
            <div className="flex items-center justify-between">
              <h3 className="inline-flex items-center gap-1 text-sm font-semibold text-slate-800">
                <Link2 className="h-4 w-4" aria-hidden /> Legături
              </h3>
              <button type="button" className="text-xs font-medium text-indigo-700 hover:underline" onClick={() => setPicking((v) => !v)}>
                {picking ? "Renunță" : "+ Adaugă"}
              </button>
            </div>
            <ul className="space-y-1">
              {(c.links ?? []).map((l) => (
                <li key={l.id} className="flex items-center gap-2 text-sm">
                  <Link href={safeInternalTarget(l.route, undefined, "/agenda")} className="flex-1 truncate text-indigo-700 hover:underline">
                    {l.label_snapshot}
                  </Link>
                  <button type="button" aria-label={`Șterge legătura ${l.label_snapshot}`} onClick={() => void removeLink(l.id)} className="text-slate-400 hover:text-red-700">
                    <X className="h-3.5 w-3.5" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
            {picking ? <EntityPicker onPick={(r) => void addLink(r)} /> : null}
          </section>

          <section aria-label="Comentarii" className="space-y-2">
            <h3 className="inline-flex items-center gap-1 text-sm font-semibold text-slate-800">
              <MessageSquare className="h-4 w-4" aria-hidden /> Comentarii
            </h3>
            <div className="flex gap-2">
              <input
                aria-label="Comentariu nou"
                value={comment}
                placeholder="Scrie un comentariu..."
                onChange={(e) => setComment(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") {
                    e.preventDefault();
                    void addComment();
                  }
                }}
                className={inputClass}
              />
              <button type="button" className={secondaryButton} onClick={() => void addComment()}>
                Trimite
              </button>
            </div>
            <ul className="space-y-2">
              {(c.comments ?? []).map((m) => (
                <li key={m.id} className="flex items-start gap-2 text-sm">
                  {m.author ? <Avatar person={m.author} /> : null}
                  <div>
                    <p className="text-xs font-medium text-slate-700">{m.author?.name ?? "—"}</p>
                    <p className="whitespace-pre-line text-slate-800">{m.body}</p>
                  </div>
                </li>
              ))}
            </ul>
          </section>

          {(c.activities ?? []).length ? (
            <section aria-label="Istoric" className="space-y-1">
              <h3 className="inline-flex items-center gap-1 text-sm font-semibold text-slate-800">
                <History className="h-4 w-4" aria-hidden /> Istoric
              </h3>
              <ul className="space-y-0.5 text-xs text-slate-600">
                {c.activities!.slice(0, 8).map((a) => (
                  <li key={a.id}>
                    {a.actor?.name ?? "Cineva"} · {a.verb} · {formatRoDateTime(a.created_at)}
                  </li>
                ))}
              </ul>
            </section>
          ) : null}
        </div>

        <aside className="space-y-4 text-sm">
          <div className="space-y-1">
            <p className={labelClass}>Membri</p>
            <div className="flex flex-wrap items-center gap-1">
              {(c.assignees ?? []).map((a) => (
                <button key={a.id} type="button" title={`Scoate ${a.name}`} aria-label={`Scoate ${a.name}`} onClick={() => void toggleMember(a.id)}>
                  <Avatar person={a} />
                </button>
              ))}
              <button type="button" aria-label="Adaugă membru" aria-expanded={addingMember} onClick={() => setAddingMember((v) => !v)} className="inline-flex h-6 w-6 items-center justify-center rounded-full border border-dashed border-slate-400 text-slate-500">
                <UserPlus className="h-3.5 w-3.5" aria-hidden />
              </button>
            </div>
            {addingMember ? (
              <ul className="rounded-lg border border-slate-200 p-1">
                {people.map((p) => (
                  <li key={p.id}>
                    <button type="button" onClick={() => void toggleMember(p.id)} className="flex w-full items-center gap-2 rounded px-1.5 py-1 text-left hover:bg-slate-100">
                      <Avatar person={p} /> <span className="flex-1 truncate">{p.name}</span>
                      {assigned.has(String(p.id)) ? <Check className="h-3.5 w-3.5 text-emerald-600" aria-label="asignat" /> : null}
                    </button>
                  </li>
                ))}
              </ul>
            ) : null}
          </div>

          <div className="space-y-1">
            <p className={`${labelClass} inline-flex items-center gap-1`}>
              <Tag className="h-3.5 w-3.5" aria-hidden /> Etichete
            </p>
            {boardLabels.length === 0 ? (
              <p className="text-xs text-slate-500">Fără etichete pe board.</p>
            ) : (
              <div className="flex flex-wrap gap-1">
                {boardLabels.map((l) => (
                  <button
                    key={l.id}
                    type="button"
                    aria-pressed={onCard.has(String(l.id))}
                    onClick={() => void toggleLabel(l.id)}
                    className={`rounded px-2 py-0.5 text-xs font-medium text-white ${onCard.has(String(l.id)) ? "" : "opacity-40"}`}
                    style={{ background: l.color || "#94a3b8" }}
                  >
                    {l.name || "•"}
                  </button>
                ))}
              </div>
            )}
          </div>

          <div>
            <label htmlFor="card-priority" className={labelClass}>
              Prioritate
            </label>
            <select id="card-priority" value={c.priority ?? ""} onChange={(e) => void update({ priority: e.target.value as AgendaPriority })} className={inputClass}>
              {PRIORITIES.map((p) => (
                <option key={p} value={p}>
                  {agendaPriorityLabels[p]}
                </option>
              ))}
            </select>
          </div>

          <div>
            <label htmlFor="card-due" className={`${labelClass} inline-flex items-center gap-1`}>
              <Calendar className="h-3.5 w-3.5" aria-hidden /> Termen
            </label>
            <input id="card-due" type="date" value={c.due_date ?? ""} onChange={(e) => void update({ due_date: e.target.value || null })} className={inputClass} />
          </div>

          <button type="button" onClick={() => void remove()} className="inline-flex items-center gap-1 text-sm font-medium text-red-700 hover:underline">
            <Trash2 className="h-4 w-4" aria-hidden /> Șterge card
          </button>
        </aside>
      </div>
    </PanelDialog>
  );
}
