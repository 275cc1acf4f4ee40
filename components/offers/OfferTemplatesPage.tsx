"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { ArrowLeft, Plus } from "lucide-react";
import { toast } from "sonner";
import { primaryButton } from "@/components/documents/form-classes";
import { offerTemplateCategoryLabels, offerTemplatesApi, offerTemplatesQueryKey, type OfferTemplate } from "@/lib/api/offers";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";
import { asReadNow } from "@/lib/ui/use-read-form";

// The dialog and its block editor come with the first template opened.
const OfferTemplateDialog = dynamic(() => import("./OfferTemplateDialog").then((m) => m.OfferTemplateDialog), { ssr: false });

export function OfferTemplatesPage() {
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<OfferTemplate | null | undefined>(undefined);
  const templates = useQuery({ queryKey: offerTemplatesQueryKey, queryFn: () => offerTemplatesApi.list({ active_only: true }) });

  const remove = async (t: OfferTemplate) => {
    if (!(await confirmDialog(`Dezactivezi șablonul "${t.name}"?`, { danger: true }))) return;
    const outcome = startSave();
    try {
      await offerTemplatesApi.delete(t.id);
      outcome.done("Șablon șters.");
      await queryClient.invalidateQueries({ queryKey: offerTemplatesQueryKey });
    } catch {
      toast.error("Eroare la ștergere.");
    }
  };

  const list = templates.data ?? [];
  // The dialog follows the template as the list reads it again, not as it was when opened.
  const shown = editing ? asReadNow(editing, list) : editing;
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <Link href="/oferte" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
            <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Oferte
          </Link>
          <h1 className="text-2xl font-semibold text-slate-900">Șabloane oferte</h1>
        </div>
        <button type="button" onClick={() => setEditing(null)} className={primaryButton}>
          <Plus className="h-4 w-4" aria-hidden /> Șablon nou
        </button>
      </header>
      {templates.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă șabloanele…</p>
      ) : templates.isError ? (
        <ReadFailure error={null} fallback="Eroare la încărcarea șabloanelor." onRetry={() => templates.refetch()} />
      ) : list.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun șablon. Creează primul tău șablon ca să poți reutiliza structuri uzuale.</p>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
          {list.map((t) => (
            <article key={t.id} data-testid="offer-template" className="flex flex-col rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="font-semibold text-slate-900">
                {t.name}
                {t.is_default ? <span className="ml-2 rounded bg-indigo-100 px-1.5 py-0.5 text-xs font-medium text-indigo-800"> Default</span> : null}
              </h2>
              <p className="text-xs text-slate-500">{ownEntry(offerTemplateCategoryLabels, t.category) ?? t.category}</p>
              {t.description ? <p className="mt-2 text-sm text-slate-600">{t.description}</p> : null}
              <div className="mt-auto flex gap-3 pt-3 text-sm font-medium">
                <button type="button" onClick={() => setEditing(t)} className="text-indigo-700 hover:underline">
                  Editează
                </button>
                {t.is_active ? (
                  <button type="button" onClick={() => void remove(t)} className="text-red-700 hover:underline">
                    Șterge
                  </button>
                ) : null}
              </div>
            </article>
          ))}
        </div>
      )}
      {editing !== undefined ? <OfferTemplateDialog template={shown} onClose={() => setEditing(undefined)} /> : null}
    </div>
  );
}
