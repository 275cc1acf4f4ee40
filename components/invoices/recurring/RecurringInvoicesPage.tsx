"use client";

import { useState } from "react";
import Link from "next/link";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { ArrowLeft } from "lucide-react";
import { toast } from "sonner";
import { queuedText, runWrite } from "@/lib/offline/queued-write";
import { ApiError } from "@/lib/api/api-error";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate, formatRoDateMinutes } from "@/lib/invoices/display-dates";
import {
  recurrenceIntervalLabels,
  recurringInvoicesApi,
  type RecurringInvoiceTemplate,
} from "@/lib/api/recurring-invoices";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { SideDialog } from "../SideDialog";
import { ListTable } from "@/components/ui/list-table";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

export const recurringListKey = (companyId: unknown) => ["recurring-invoices", companyId ?? null] as const;

function countText(templates: RecurringInvoiceTemplate[]): string {
  if (templates.length === 0) return "Niciun șablon";
  const active = templates.filter((t) => t.is_active).length;
  return `${templates.length} șablon(e), ${active} active`;
}

function lastRunText(t: RecurringInvoiceTemplate): string {
  const when = formatRoDateMinutes(t.last_run_at);
  return t.total_runs > 0 ? `${when} (${t.total_runs}×)` : when;
}

const rowButton = "rounded-md border border-slate-300 px-2 py-1 text-xs hover:bg-slate-50 disabled:opacity-50";

function RescheduleDialog({ template, onClose }: { template: RecurringInvoiceTemplate | null; onClose: () => void }) {
  const [date, setDate] = useReadForm(template, () => template?.next_run_date ?? "");
  const save = useMutation({
    mutationFn: async () => {
      const outcome = startSave();
      await recurringInvoicesApi.update(template!.id, { next_run_date: date });
      return outcome;
    },
    onSuccess: (outcome) => {
      outcome.done("Data următoarei generări actualizată.");
      onClose();
    },
    onError: () => toast.error("Nu am putut salva data."),
  });
  return (
    <SideDialog open={template !== null} onClose={onClose} title="Data următoarei generări" subtitle={`Șablon: ${template?.name ?? ""}`}>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          if (date) save.mutate();
        }}
        className="space-y-4"
      >
        <label className="block text-sm text-slate-700">
          Data
          <input
            type="date"
            value={date}
            onChange={(e) => setDate(e.target.value)}
            className="mt-1 block w-full rounded-md border border-slate-300 px-2 py-1.5"
          />
        </label>
        <div className="flex justify-end gap-2">
          <button type="button" onClick={onClose} className="rounded-md px-3 py-2 text-sm hover:bg-slate-100">
            Anulează
          </button>
          <button type="submit" disabled={!date || save.isPending} className="rounded-md bg-slate-900 px-3 py-2 text-sm text-white disabled:opacity-50">
            Salvează
          </button>
        </div>
      </form>
    </SideDialog>
  );
}

export function RecurringInvoicesPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const list = useQuery({ queryKey: recurringListKey(companyId), queryFn: () => recurringInvoicesApi.list() });
  const [busy, setBusy] = useState<Set<number>>(new Set());
  const [rescheduling, setRescheduling] = useState<RecurringInvoiceTemplate | null>(null);
  const templates = Array.isArray(list.data) ? list.data : [];

  /** Runs one row's action with that row's buttons disabled meanwhile. */
  const runOnRow = async (id: number, action: () => Promise<void>) => {
    setBusy((s) => new Set(s).add(id));
    try {
      await action();
    } finally {
      setBusy((s) => {
        const next = new Set(s);
        next.delete(id);
        return next;
      });
    }
  };

  // A write changes the templates and may add an invoice: the whole cache is reloaded, as after every write.
  const refetch = () => queryClient.invalidateQueries();

  const generateNow = (t: RecurringInvoiceTemplate) =>
    runOnRow(t.id, async () => {
      try {
        const { answer: invoice, queued } = await runWrite(() => recurringInvoicesApi.generateNow(t.id));
        if (queued) toast.info(queuedText("generarea facturii din șablon"));
        else toast.success(`Factură generată: ${invoice?.document_number ?? ""}.`);
        await refetch();
      } catch (error) {
        toast.error(
          error instanceof ApiError && error.status === 400
            ? "Există deja o factură generată din acest șablon pentru azi."
            : "Nu am putut genera factura.",
        );
      }
    });

  const setActive = (t: RecurringInvoiceTemplate, active: boolean) =>
    runOnRow(t.id, async () => {
      const outcome = startSave();
      try {
        await recurringInvoicesApi.update(t.id, { is_active: active });
        outcome.done(active ? "Șablon reactivat." : "Șablon pus pe pauză.");
        await refetch();
      } catch {
        toast.error("Nu am putut actualiza șablonul.");
      }
    });

  const remove = async (t: RecurringInvoiceTemplate) => {
    const sure = await confirmDialog(`Ștergi șablonul „${t.name}"? Facturile deja emise rămân neatinse.`, {
      danger: true,
      confirmLabel: "Șterge",
    });
    if (!sure) return;
    await runOnRow(t.id, async () => {
      const outcome = startSave();
      try {
        await recurringInvoicesApi.remove(t.id);
        outcome.done("Șablon șters.");
        await refetch();
      } catch {
        toast.error("Nu am putut șterge șablonul.");
      }
    });
  };

  return (
    <div className="space-y-4">
      <header className="space-y-2">
        <Link href="/facturi" className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
          <ArrowLeft className="h-4 w-4" aria-hidden /> Înapoi la facturi
        </Link>
        <h1 className="text-2xl font-semibold text-slate-900">Șabloane recurente</h1>
        {list.data ? <p className="text-sm text-slate-600">{countText(templates)}</p> : null}
        <p className="text-sm text-slate-500">
          Facturile recurente se generează automat la data programată (verificare la 08:00, 12:00 și 18:00) cu următorul număr liber
          din serie. Dacă una nu s-a emis, o poți forța cu Generează acum.
        </p>
      </header>

      {list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă șabloanele…</p>
      ) : list.isError ? (
        <ReadFailure error={list.error} fallback="Nu am putut încărca șabloanele." onRetry={() => list.refetch()} />
      ) : templates.length === 0 ? (
        <div className="rounded-xl border border-dashed border-slate-300 p-8 text-center">
          <p className="font-medium text-slate-900">Niciun șablon recurent</p>
          <p className="mt-1 text-sm text-slate-600">Marchează o factură ca recurentă din formularul de factură pentru a crea unul.</p>
        </div>
      ) : (
        <ListTable headers={["Șablon", "Client", "Serie", "Frecvență", "Următoarea generare", "Ultima rulare", "Status", "Acțiuni"]}>
          {templates.map((t) => {
            const disabled = busy.has(t.id);
            return (
              <tr key={t.id} data-testid="recurring-row">
                <td className="px-3 py-2 font-medium text-slate-900">{t.name}</td>
                <td className="px-3 py-2">{t.client_name ?? "—"}</td>
                <td className="px-3 py-2">{t.series_code ?? "—"}</td>
                <td className="px-3 py-2">{ownEntry(recurrenceIntervalLabels, t.interval) ?? t.interval}</td>
                <td className="px-3 py-2">{formatRoDate(t.next_run_date)}</td>
                <td className="px-3 py-2">{lastRunText(t)}</td>
                <td className="px-3 py-2">{t.is_active ? "Activ" : "Pauză"}</td>
                <td className="px-3 py-2">
                  <div className="flex flex-wrap gap-1">
                    {t.is_active ? (
                      <button type="button" disabled={disabled} className={rowButton} onClick={() => generateNow(t)}>
                        Generează acum
                      </button>
                    ) : null}
                    <button type="button" disabled={disabled} className={rowButton} onClick={() => setRescheduling(t)}>
                      Schimbă data următoarei generări
                    </button>
                    <button type="button" disabled={disabled} className={rowButton} onClick={() => setActive(t, !t.is_active)}>
                      {t.is_active ? "Pune pe pauză" : "Reactivează"}
                    </button>
                    <button type="button" disabled={disabled} className={`${rowButton} text-red-700`} onClick={() => remove(t)}>
                      Șterge șablonul
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}
      {rescheduling ? <RescheduleDialog key={rescheduling.id} template={rescheduling} onClose={() => setRescheduling(null)} /> : null}
    </div>
  );
}
