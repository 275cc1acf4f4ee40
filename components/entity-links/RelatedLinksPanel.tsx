"use client";

import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ExternalLink, Link2, Trash2 } from "lucide-react";
import { entityGroupLabels, entityLinksApi, entityRoute, type EntityType } from "@/lib/api/entity-links";
import { statusTone, statusToneClasses } from "@/lib/projects/entity-links";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell } from "@/components/ui/use-save-action";

/** The records linked to one record, grouped by kind ("Conexiuni"). */
export function RelatedLinksPanel({ entityType, entityId }: { entityType: string; entityId: number | string }) {
  const queryClient = useQueryClient();
  const queryKey = ["related", entityType, String(entityId)];
  const related = useQuery({ queryKey, queryFn: () => entityLinksApi.related(entityType, entityId), staleTime: 30_000 });
  const groups = (related.data ?? []).filter((g) => (g.items ?? []).length > 0);

  const remove = async (linkId: number | string) => {
    await saveAndTell(async (done) => {
      await entityLinksApi.remove(linkId);
      done("Legătură ștearsă.");
      await queryClient.invalidateQueries({ queryKey });
    }, "Eroare.");
  };

  return (
    <section aria-label="Conexiuni" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="inline-flex items-center gap-2 font-semibold text-slate-900">
        <Link2 className="h-4 w-4" aria-hidden /> Conexiuni
      </h2>
      {failedRead(related) ? (
        <ReadFailure error={related.error} onRetry={() => related.refetch()} />
      ) : related.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă…</p>
      ) : groups.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio conexiune încă.</p>
      ) : (
        groups.map((group) => (
          <div key={group.type} className="space-y-1">
            <h3 className="text-xs font-semibold uppercase text-slate-500">{ownEntry(entityGroupLabels, group.type) ?? group.type}</h3>
            <ul className="divide-y divide-slate-100 text-sm">
              {group.items.map((item) => {
                const route = entityRoute(item.type, item.id);
                const text = (
                  <>
                    {item.label}
                    {item.subtitle ? <span className="text-slate-500"> · {item.subtitle}</span> : null}
                  </>
                );
                return (
                  <li key={`${item.type}-${item.id}-${item.link_id ?? ""}`} className="flex items-center gap-2 py-1.5">
                    <Link2 className="h-3.5 w-3.5 shrink-0 text-slate-400" aria-hidden />
                    {route ? (
                      <Link href={route} className="min-w-0 flex-1 truncate hover:underline">
                        {text}
                      </Link>
                    ) : (
                      <span className="min-w-0 flex-1 truncate">{text}</span>
                    )}
                    {item.status ? <span className={`rounded px-1.5 py-0.5 text-xs ${statusToneClasses[statusTone(item.status)]}`}>{item.status}</span> : null}
                    {route ? (
                      <Link href={route} aria-label={`Deschide ${item.label}`} className="text-slate-400 hover:text-slate-700">
                        <ExternalLink className="h-3.5 w-3.5" aria-hidden />
                      </Link>
                    ) : null}
                    {item.link_id !== undefined && item.link_id !== null ? (
                      <button type="button" title="Șterge legătura" aria-label="Șterge legătura" className="text-slate-400 hover:text-red-700" onClick={() => void remove(item.link_id!)}>
                        <Trash2 className="h-3.5 w-3.5" aria-hidden />
                      </button>
                    ) : null}
                  </li>
                );
              })}
            </ul>
          </div>
        ))
      )}
    </section>
  );
}
