"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, RotateCcw, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { contractCommentsApi, type ContractComment } from "@/lib/api/contracts";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ReadFailure, failedRead, isMissingRecord } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

export interface PendingSelection {
  text: string;
  offset: number;
}

/** A text cut to `max` characters, with "…" when it was longer. */
export const cutText = (text: string, max: number) => (text.length > max ? `${text.slice(0, max)}…` : text);

/** Comments anchored to selected text, with resolve and delete. */
export function ContractCommentsPanel({
  contractId,
  pendingSelection,
  onConsumePendingSelection,
  onJumpToAnchor,
}: {
  contractId: string;
  pendingSelection?: PendingSelection | null;
  onConsumePendingSelection?: () => void;
  onJumpToAnchor?: (text: string, offset: number) => void;
}) {
  const queryClient = useQueryClient();
  const [includeResolved, setIncludeResolved] = useState(false);
  const comments = useQuery({
    queryKey: ["contract-comments", contractId, includeResolved],
    queryFn: () => contractCommentsApi.list(contractId, includeResolved),
    staleTime: 30_000,
  });
  const [formOpen, setFormOpen] = useState(false);
  const [body, setBody] = useState("");
  const { saving, runSave } = useSaveAction();
  // A comment's resolve and delete, by the comment's id.
  const rows = useSaveAction<string>();
  // A contract the service no longer has takes no comment.
  const missing = failedRead(comments) && isMissingRecord(comments.error);
  const showForm = !missing && (formOpen || Boolean(pendingSelection));
  const list = comments.data?.items ?? [];
  const open = list.filter((c) => !c.resolved);
  const resolved = list.filter((c) => c.resolved);
  const reload = () => queryClient.invalidateQueries({ queryKey: ["contract-comments", contractId] });

  const closeForm = () => {
    setFormOpen(false);
    setBody("");
    onConsumePendingSelection?.();
  };

  const add = async () => {
    const text = body.trim();
    if (!text) {
      toast.error("Scrie un comentariu.");
      return;
    }
    await runSave(async (done) => {
      await contractCommentsApi.create({
        contract_id: contractId,
        body: text,
        anchor_text: pendingSelection?.text ?? "",
        anchor_offset: pendingSelection?.offset ?? 0,
      });
      done("Comentariu adăugat.");
      closeForm();
      await reload();
    }, "Eșec adăugare.");
  };

  const toggle = (c: ContractComment) =>
    rows.runSave(
      async () => {
        await contractCommentsApi.update(c.id, { resolved: !c.resolved });
        await reload();
      },
      "Eșec actualizare.",
      undefined,
      c.id,
    );

  const remove = async (c: ContractComment) => {
    if (!(await confirmDialog("Ștergi acest comentariu?", { danger: true }))) return;
    await rows.runSave(
      async (done) => {
        await contractCommentsApi.delete(c.id);
        done("Comentariu șters.");
        await reload();
      },
      "Eșec ștergere.",
      undefined,
      c.id,
    );
  };

  const item = (c: ContractComment) => (
    <li key={c.id} className="rounded-md border border-slate-200 p-2">
      {c.anchor_text ? (
        <button
          type="button"
          title="Click pentru a localiza în document"
          onClick={() => onJumpToAnchor?.(c.anchor_text ?? "", c.anchor_offset ?? 0)}
          className="mb-1 block w-full truncate border-l-2 border-amber-400 pl-2 text-left text-xs italic text-slate-600"
        >
          {cutText(c.anchor_text, 100)}
        </button>
      ) : null}
      <p className={c.resolved ? "text-slate-400 line-through" : "text-slate-800"}>{c.body}</p>
      <div className="mt-1 flex items-center justify-between gap-2 text-xs text-slate-500">
        <span>
          {c.author_name_snapshot ?? ""}
          {c.is_from_client ? " (client)" : ""} • {new Date(c.created_at).toLocaleString("ro-RO")}
        </span>
        <span className="flex gap-1">
          <button
            type="button"
            title={c.resolved ? "Reactivează" : "Marchează rezolvat"}
            aria-label={c.resolved ? "Reactivează" : "Marchează rezolvat"}
            disabled={rows.isSaving(c.id)}
            onClick={() => void toggle(c)}
            className="rounded p-0.5 hover:bg-slate-100 disabled:opacity-50"
          >
            {c.resolved ? <RotateCcw className="h-3.5 w-3.5" aria-hidden /> : <Check className="h-3.5 w-3.5" aria-hidden />}
          </button>
          <button
            type="button"
            title="Șterge"
            aria-label="Șterge"
            disabled={rows.isSaving(c.id)}
            onClick={() => void remove(c)}
            className="rounded p-0.5 text-red-700 hover:bg-red-50 disabled:opacity-50"
          >
            <Trash2 className="h-3.5 w-3.5" aria-hidden />
          </button>
        </span>
      </div>
    </li>
  );

  return (
    <section className="space-y-3 text-sm" aria-label="Comentarii">
      <div className="flex items-center justify-between">
        <h2 className="font-semibold text-slate-900">Comentarii {`(${open.length} active)`}</h2>
        {missing ? null : (
          <button type="button" className="text-blue-700" onClick={() => (showForm ? closeForm() : setFormOpen(true))}>
            Adaugă
          </button>
        )}
      </div>
      {showForm ? (
        <div className="space-y-2 rounded-md border border-slate-200 p-2">
          {pendingSelection?.text ? <p className="text-xs italic text-slate-600">„{cutText(pendingSelection.text, 120)}&quot;</p> : null}
          <textarea autoFocus className={inputClass} rows={3} value={body} onChange={(e) => setBody(e.target.value)} placeholder="Scrie comentariul tău..." />
          <div className="flex justify-end gap-2">
            <button type="button" className={secondaryButton} onClick={closeForm}>
              Renunță
            </button>
            <button type="button" className={primaryButton} disabled={saving || !body.trim()} onClick={() => void add()}>
              {saving ? "Se salvează..." : "Adaugă"}
            </button>
          </div>
        </div>
      ) : null}
      {list.length > 0 || includeResolved ? (
        <label className="flex items-center gap-1 text-xs">
          <input type="checkbox" checked={includeResolved} onChange={(e) => setIncludeResolved(e.target.checked)} /> Include rezolvate
        </label>
      ) : null}
      {failedRead(comments) ? (
        <ReadFailure error={comments.error} onRetry={() => comments.refetch()} />
      ) : comments.isLoading ? (
        <p className="text-slate-500">Se încarcă...</p>
      ) : list.length === 0 ? (
        <p className="text-slate-500">Niciun comentariu încă. Selectează text și apasă „Adaugă&quot; sau scrie un comentariu general.</p>
      ) : (
        <>
          <ul className="space-y-2">{open.map(item)}</ul>
          {resolved.length > 0 ? (
            <details>
              <summary className="cursor-pointer text-xs text-slate-600">Rezolvate ({resolved.length})</summary>
              <ul className="mt-2 space-y-2">{resolved.map(item)}</ul>
            </details>
          ) : null}
        </>
      )}
    </section>
  );
}
