"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { AccountingShell, EmptyRow, Field, cell, inputClass, numCell, primaryButton, secondaryButton } from "@/components/accounting/common";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { apiClient } from "@/lib/api/client";
import { apiPath, buildQueryString } from "@/lib/api/url";
import { useAuthStore } from "@/lib/auth/store";
import { currencyInput, emptyInstrumentForm, instrumentAmount, instrumentError, instrumentStatusLabels, type InstrumentForm } from "@/lib/instruments/instrument-rules";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { localIsoDate } from "@/lib/sales/due-dates";
import { exact, toNumber } from "@/lib/sales/exact";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

type Direction = "incoming" | "outgoing";

interface PaymentInstrument {
  id: number;
  kind: "cec" | "bilet_ordin";
  kind_label: string;
  direction: Direction;
  series_number: string;
  counterparty_name?: string | null;
  amount: string | number;
  currency: string;
  issue_date: string;
  due_date: string;
  is_overdue: boolean;
  bank_name?: string | null;
  status: string;
}

/** This page's own object over the client. */
const paymentInstrumentsApi = {
  list: (filters: { direction?: Direction }) => apiClient.get<PaymentInstrument[]>(`/instrumente-plata${buildQueryString(filters)}`, { expect: "list" }),
  create: (body: Omit<InstrumentForm, "amount"> & { amount: number }) => apiClient.post<PaymentInstrument>("/instrumente-plata", body, { queueOffline: true }),
  changeStatus: (id: number, status: string) => apiClient.post<PaymentInstrument>(apiPath`/instrumente-plata/${id}/status`, { status }, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/instrumente-plata/${id}`, { queueOffline: true }),
};

const CHIPS: ReadonlyArray<readonly [Direction | null, string]> = [
  [null, "Toate"],
  ["incoming", "Primite"],
  ["outgoing", "Emise"],
];

export function PaymentInstrumentsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [direction, setDirection] = useState<Direction | null>(null);
  const [form, setForm] = useState<InstrumentForm | null>(null);
  const { saving, runSave: runSaving } = useSaveAction();
  const list = useQuery({
    queryKey: ["instruments", companyId, direction],
    queryFn: () => paymentInstrumentsApi.list(direction ? { direction } : {}),
    enabled: companyId !== null,
  });

  const title = "Cecuri & bilete la ordin";
  const subtitle = "Instrumente de plată cu scadență — primite de la clienți sau emise către furnizori.";
  if (companyId === null) {
    return (
      <AccountingShell title={title} subtitle={subtitle}>
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const refetch = () => queryClient.invalidateQueries({ queryKey: ["instruments"] });
  const changeStatus = async (i: PaymentInstrument, status: string) => {
    await saveAndTell(async (done) => {
      await paymentInstrumentsApi.changeStatus(i.id, status);
      done("Status actualizat.");
      await refetch();
    }, "Eroare.");
  };
  const remove = async (i: PaymentInstrument) => {
    if (!(await confirmDialog("Ștergi instrumentul?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await paymentInstrumentsApi.remove(i.id);
      done("Șters.");
      await refetch();
    }, "Eroare.");
  };
  const save = async () => {
    if (!form) return;
    const problem = instrumentError(form);
    if (problem) {
      toast.error(problem);
      return;
    }
    await runSaving(async (done) => {
      await paymentInstrumentsApi.create({ ...form, series_number: form.series_number.trim(), amount: toNumber(exact(form.amount)) });
      done("Instrument adăugat.");
      setForm(null);
      await refetch();
    }, "Eroare.");
  };
  const set = <K extends keyof InstrumentForm>(key: K, value: InstrumentForm[K]) => setForm((f) => (f ? { ...f, [key]: value } : f));
  const rows = list.data ?? [];

  return (
    <AccountingShell title={title} subtitle={subtitle}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div className="flex gap-1" role="group" aria-label="Direcție">
          {CHIPS.map(([value, label]) => (
            <button
              key={label}
              type="button"
              aria-pressed={direction === value}
              onClick={() => setDirection(value)}
              className={`rounded-full px-3 py-1 text-sm ${direction === value ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
            >
              {label}
            </button>
          ))}
        </div>
        <button type="button" className={primaryButton} onClick={() => setForm(emptyInstrumentForm(localIsoDate()))}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă
        </button>
      </div>
      {failedRead(list) ? (
        <ReadFailure error={list.error} onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <LoadingSpinner />
      ) : (
        <ListTable headers={["Tip", "Serie/Nr.", "Contrapartidă", "Sumă", "Scadență", "Bancă", "Status", ""]}>
          {rows.length === 0 ? (
            <EmptyRow colSpan={8} text="Niciun instrument înregistrat." />
          ) : (
            rows.map((i) => {
              const statusClass = instrumentStatusLabels.find(([s]) => s === i.status)?.[2] ?? "";
              return (
                <tr key={i.id} data-testid="instrument-row">
                  <td className={cell}>
                    <div>{i.kind_label}</div>
                    {i.direction === "incoming" ? <div className="text-xs text-green-700">↓ primit</div> : <div className="text-xs text-blue-700">↑ emis</div>}
                  </td>
                  <td className={`${cell} font-mono`}>{i.series_number}</td>
                  <td className={cell}>{i.counterparty_name || "—"}</td>
                  <td className={numCell}>{instrumentAmount(i.amount, i.currency)}</td>
                  <td className={`${cell} whitespace-nowrap ${i.is_overdue ? "font-medium text-red-700" : ""}`}>
                    {i.is_overdue ? <AlertTriangle className="mr-1 inline h-4 w-4" aria-label="Scadență depășită" /> : null}
                    {formatRoDate(i.due_date)}
                  </td>
                  <td className={cell}>{i.bank_name || "—"}</td>
                  <td className={cell}>
                    <select
                      aria-label={`Status ${i.series_number}`}
                      value={i.status}
                      onChange={(e) => void changeStatus(i, e.target.value)}
                      className={`rounded-md border border-slate-300 px-2 py-1 text-sm ${statusClass}`}
                    >
                      {instrumentStatusLabels.map(([value, label]) => (
                        <option key={value} value={value}>
                          {label}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td className={cell}>
                    <button type="button" aria-label={`Șterge ${i.series_number}`} className="rounded p-1 text-slate-500 hover:bg-slate-100" onClick={() => void remove(i)}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </td>
                </tr>
              );
            })
          )}
        </ListTable>
      )}

      <PanelDialog
        open={form !== null}
        onClose={() => setForm(null)}
        title="Instrument nou"
        footer={
          <div className="flex justify-end gap-2">
            <button type="button" className={secondaryButton} onClick={() => setForm(null)}>
              Anulează
            </button>
            <button type="button" className={primaryButton} disabled={saving} onClick={() => void save()}>
              Salvează
            </button>
          </div>
        }
      >
        {form ? (
          <div className="grid grid-cols-2 gap-3">
            <Field label="Tip">
              <select value={form.kind} onChange={(e) => set("kind", e.target.value as InstrumentForm["kind"])} className={inputClass}>
                <option value="cec">CEC</option>
                <option value="bilet_ordin">Bilet la ordin</option>
              </select>
            </Field>
            <Field label="Direcție">
              <select value={form.direction} onChange={(e) => set("direction", e.target.value as Direction)} className={inputClass}>
                <option value="incoming">Primit (de la client)</option>
                <option value="outgoing">Emis (către furnizor)</option>
              </select>
            </Field>
            <Field label="Serie / Număr">
              <input value={form.series_number} onChange={(e) => set("series_number", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Contrapartidă">
              <input value={form.counterparty_name} placeholder="Nume client/furnizor" onChange={(e) => set("counterparty_name", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Sumă">
              <input type="number" step="0.01" value={form.amount} onChange={(e) => set("amount", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Monedă">
              <input value={form.currency} onChange={(e) => set("currency", currencyInput(e.target.value))} className={inputClass} />
            </Field>
            <Field label="Data emiterii">
              <input type="date" value={form.issue_date} onChange={(e) => set("issue_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Scadența">
              <input type="date" value={form.due_date} onChange={(e) => set("due_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Bancă (opțional)">
              <input value={form.bank_name} onChange={(e) => set("bank_name", e.target.value)} className={inputClass} />
            </Field>
          </div>
        ) : null}
      </PanelDialog>
    </AccountingShell>
  );
}
