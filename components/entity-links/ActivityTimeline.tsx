"use client";

import { useQuery } from "@tanstack/react-query";
import { History } from "lucide-react";
import { entityLinksApi } from "@/lib/api/entity-links";
import { relativeTime, timelineLabel } from "@/lib/projects/entity-links";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

/** One record's history ("Activitate"), in the service's order. */
export function ActivityTimeline({ entityType, entityId }: { entityType: string; entityId: number | string }) {
  const events = useQuery({ queryKey: ["timeline", entityType, String(entityId)], queryFn: () => entityLinksApi.timeline(entityType, entityId), staleTime: 30_000 });
  const rows = events.data ?? [];
  return (
    <section aria-label="Activitate" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="inline-flex items-center gap-2 font-semibold text-slate-900">
        <History className="h-4 w-4" aria-hidden /> Activitate
      </h2>
      {failedRead(events) ? (
        <ReadFailure error={events.error} onRetry={() => events.refetch()} />
      ) : events.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio activitate înregistrată încă.</p>
      ) : (
        <ol className="space-y-2 text-sm">
          {rows.map((e, i) => (
            <li key={`${e.occurred_at}-${i}`} className="flex items-start gap-2">
              <span aria-hidden className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${e.success ? "bg-indigo-500" : "bg-red-500"}`} />
              <span>
                <span className="font-medium text-slate-900">{timelineLabel(e)}</span>
                <span className="block text-xs text-slate-500">
                  {relativeTime(e.occurred_at)}
                  {e.user ? ` · ${e.user}` : ""}
                </span>
              </span>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}
