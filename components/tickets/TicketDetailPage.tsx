"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, ArrowLeft, Lock, Send } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { Badge, useCompanyId } from "@/components/hr/hr-ui";
import { RelatedLinksPanel } from "@/components/entity-links/RelatedLinksPanel";
import { LoadingSpinner } from "@/components/layout/spinner";
import { gateReads } from "@/components/ui/read-gate";
import { taskPriorityLabels } from "@/lib/api/projects";
import { ticketStatusLabels, ticketTime, ticketsApi } from "@/lib/api/tickets";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { Options } from "@/components/purchases/page-parts";
import { startSave } from "@/components/ui/use-save-action";

/** "/tichete/{id}": one ticket with its thread and composer. */
export function TicketDetailPage() {
  const id = usePathSegment(1);
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const valid = /^\d+$/.test(id);
  const queryKey = ["ticket", companyId, id];
  const ticket = useQuery({ queryKey, queryFn: () => ticketsApi.get(id), enabled: valid && companyId !== null, retry: false });
  const [body, setBody] = useState("");
  const [internal, setInternal] = useState(false);
  const [sending, setSending] = useState(false);

  const refetch = () => queryClient.invalidateQueries({ queryKey });
  const update = async (change: { status: string } | { priority: string }) => {
    const outcome = startSave();
    try {
      await ticketsApi.update(id, change);
      outcome.settle();
      await refetch();
    } catch {
      toast.error("Eroare la actualizare");
    }
  };
  const send = async () => {
    const text = body.trim();
    if (!text) return;
    setSending(true);
    const outcome = startSave();
    try {
      await ticketsApi.addMessage(id, text, internal);
      outcome.settle();
      setBody("");
      setInternal(false);
      await refetch();
    } catch {
      toast.error("Eroare la trimitere");
    } finally {
      setSending(false);
    }
  };

  const notFound = (
    <div className="space-y-2">
      <p role="alert" className="text-sm text-slate-700">
        Tichetul nu a fost găsit.
      </p>
      <Link href="/tichete" className="text-sm font-medium text-indigo-700 hover:underline">
        Suport
      </Link>
    </div>
  );
  if (!valid) return notFound;
  const blocked = gateReads([ticket], { loading: <LoadingSpinner />, notFound });
  if (blocked !== null || !ticket.data) return blocked;
  const t = ticket.data;
  const messages = t.messages ?? [];
  return (
    <div className="space-y-4">
      <header className="space-y-1">
        <Link href="/tichete" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
          <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Suport
        </Link>
        <p className="text-xs text-slate-500">{t.number}</p>
        <h1 className="text-2xl font-semibold text-slate-900">{t.subject}</h1>
        {t.description ? <p className="whitespace-pre-line text-sm text-slate-700">{t.description}</p> : null}
      </header>

      <section aria-label="Detalii tichet" className="flex flex-wrap items-end gap-4 rounded-xl border border-slate-200 bg-white p-4 text-sm">
        <div>
          <label htmlFor="tck-status" className={labelClass}>
            Status
          </label>
          <select id="tck-status" value={t.status} onChange={(e) => void update({ status: e.target.value })} className={inputClass}>
            <Options labels={ticketStatusLabels} />
          </select>
        </div>
        <div>
          <label htmlFor="tck-priority" className={labelClass}>
            Prioritate
          </label>
          <select id="tck-priority" value={t.priority} onChange={(e) => void update({ priority: e.target.value })} className={inputClass}>
            <Options labels={taskPriorityLabels} />
          </select>
        </div>
        <span className="pb-2 text-slate-700">Client: {t.client_name ?? "—"}</span>
        {t.sla_breached ? (
          <Badge className="mb-2 bg-red-100 text-red-800">
            <AlertTriangle className="mr-1 h-3.5 w-3.5" aria-hidden /> SLA depășit
          </Badge>
        ) : null}
        {t.resolution_due ? <p className="w-full text-xs text-slate-600">Termen rezolvare SLA: {ticketTime(t.resolution_due)}</p> : null}
      </section>

      <section aria-label="Mesaje" className="space-y-2">
        {messages.length === 0 ? (
          <p className="text-sm text-slate-500">Niciun mesaj încă.</p>
        ) : (
          <ul className="space-y-2">
            {messages.map((m) => (
              <li key={m.id} data-testid="ticket-message" data-internal={m.is_internal ? "true" : "false"} className={`rounded-lg border p-3 text-sm ${m.is_internal ? "border-amber-200 bg-amber-50" : "border-slate-200 bg-white"}`}>
                <p className="flex items-center gap-1 text-xs text-slate-500">
                  <span className="font-medium text-slate-800">{m.author?.name ?? "Sistem"}</span> · {ticketTime(m.created_at)}
                  {m.is_internal ? <Lock className="h-3 w-3" aria-label="Notă internă" /> : null}
                </p>
                <p className="whitespace-pre-line text-slate-800">{m.body}</p>
              </li>
            ))}
          </ul>
        )}
        <div className="space-y-2 rounded-xl border border-slate-200 bg-white p-3">
          <textarea
            aria-label="Mesaj"
            rows={3}
            value={body}
            placeholder={internal ? "Notă internă (nu se trimite clientului)..." : "Scrie un răspuns..."}
            onChange={(e) => setBody(e.target.value)}
            className={inputClass}
          />
          <div className="flex items-center justify-between">
            <label className="inline-flex items-center gap-2 text-sm text-slate-700">
              <input type="checkbox" checked={internal} onChange={(e) => setInternal(e.target.checked)} /> Notă internă
            </label>
            <button type="button" className={primaryButton} disabled={!body.trim() || sending} onClick={() => void send()}>
              <Send className="h-4 w-4" aria-hidden /> Trimite
            </button>
          </div>
        </div>
      </section>

      <RelatedLinksPanel entityType="ticket" entityId={t.id} />
    </div>
  );
}
