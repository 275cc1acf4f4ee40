"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, LifeBuoy, Plus } from "lucide-react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { DialogActions, Options } from "@/components/purchases/page-parts";
import { Badge, FilterButtons, PageTitle, useCompanyId } from "@/components/hr/hr-ui";
import { LoadingSpinner } from "@/components/layout/spinner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { taskPriorityColors, taskPriorityLabels, type TaskPriority } from "@/lib/api/projects";
import { ticketStatusColors, ticketStatusLabels, ticketsApi, type TicketCreate, type TicketStatus } from "@/lib/api/tickets";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";

const emptyForm = (): TicketCreate => ({ subject: "", description: "", priority: "medium", channel: "manual", requester_email: "" });

/** "/tichete": the support desk's tickets. */
export function TicketsPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [status, setStatus] = useState("");
  const [mine, setMine] = useState(false);
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<TicketCreate>(emptyForm);
  const [sending, setSending] = useState(false);
  const tickets = useQuery({
    queryKey: ["tickets", companyId, status, mine],
    queryFn: () => ticketsApi.list({ status, mine }),
    enabled: companyId !== null,
  });

  const create = async () => {
    setSending(true);
    const outcome = startSave();
    try {
      await ticketsApi.create(form);
      outcome.done("Tichet creat");
      setOpen(false);
      setForm(emptyForm());
      await queryClient.invalidateQueries({ queryKey: ["tickets"] });
    } catch {
      toast.error("Eroare la creare tichet");
    } finally {
      setSending(false);
    }
  };

  const rows = tickets.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle
        icon={LifeBuoy}
        title="Suport"
        subtitle="Tichete de la clienți, cu termene SLA."
      >
        <button type="button" className={primaryButton} onClick={() => setOpen(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Tichet nou
        </button>
      </PageTitle>
      <div className="flex flex-wrap items-center gap-3">
        <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={`${inputClass} w-52`}>
          <option value="">Toate statusurile</option>
          <Options labels={ticketStatusLabels} />
        </select>
        <FilterButtons
          label="Ale cui"
          value={mine ? "mine" : "all"}
          onChange={(v) => setMine(v === "mine")}
          options={[
            ["all", "Toate"],
            ["mine", "Ale mele"],
          ]}
        />
      </div>
      {failedRead(tickets) ? (
        <ReadFailure error={tickets.error} onRetry={() => tickets.refetch()} />
      ) : tickets.isLoading ? (
        <LoadingSpinner />
      ) : rows.length === 0 ? (
        <p className="rounded-xl border border-dashed border-slate-300 bg-white p-8 text-center text-sm text-slate-600">Niciun tichet.</p>
      ) : (
        <ul className="divide-y divide-slate-100 rounded-xl border border-slate-200 bg-white">
          {rows.map((t) => (
            <li key={t.id}>
              <Link href={`/tichete/${t.id}`} className="flex items-center gap-3 px-4 py-3 hover:bg-slate-50" data-testid="ticket-row">
                <span
                  aria-hidden
                  title={ownEntry(taskPriorityLabels, t.priority) ?? t.priority}
                  className={`h-2.5 w-2.5 shrink-0 rounded-full ${ownEntry(taskPriorityColors, t.priority) ?? "bg-slate-300"}`}
                />
                <span className="min-w-0 flex-1">
                  <span className="block truncate font-medium text-slate-900">{t.subject}</span>
                  <span className="block text-xs text-slate-500">
                    {t.number}
                    {t.client_name ? ` · ${t.client_name}` : ""}
                  </span>
                </span>
                {t.sla_breached ? (
                  <Badge className="bg-red-100 text-red-800">
                    <AlertTriangle className="mr-1 h-3.5 w-3.5" aria-hidden /> SLA depășit
                  </Badge>
                ) : null}
                <Badge className={ownEntry(ticketStatusColors, t.status)}>{ownEntry(ticketStatusLabels, t.status) ?? t.status}</Badge>
              </Link>
            </li>
          ))}
        </ul>
      )}
      <PanelDialog
        open={open}
        onClose={() => setOpen(false)}
        title="Tichet nou"
        footer={
          <DialogActions look={formButtons} onCancel={() => setOpen(false)} onConfirm={() => void create()} disabled={sending || form.subject === ""}>
            {sending ? "Se creează..." : "Creează tichet"}
          </DialogActions>
        }
      >
        <div className="grid gap-3">
          <div>
            <label htmlFor="tck-subject" className={labelClass}>
              Subiect *
            </label>
            <input id="tck-subject" required value={form.subject} onChange={(e) => setForm({ ...form, subject: e.target.value })} className={inputClass} />
          </div>
          <div>
            <label htmlFor="tck-desc" className={labelClass}>
              Descriere
            </label>
            <textarea id="tck-desc" rows={3} value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} className={inputClass} />
          </div>
          <div className="grid gap-3 sm:grid-cols-2">
            <div>
              <label htmlFor="tck-prio" className={labelClass}>
                Prioritate
              </label>
              <select id="tck-prio" value={form.priority} onChange={(e) => setForm({ ...form, priority: e.target.value })} className={inputClass}>
                <Options labels={taskPriorityLabels} />
              </select>
            </div>
            <div>
              <label htmlFor="tck-email" className={labelClass}>
                Solicitant (email)
              </label>
              <input id="tck-email" type="email" value={form.requester_email} onChange={(e) => setForm({ ...form, requester_email: e.target.value })} className={inputClass} />
            </div>
          </div>
        </div>
      </PanelDialog>
    </div>
  );
}
