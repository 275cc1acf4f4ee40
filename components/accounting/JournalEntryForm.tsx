"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { accountingApi } from "@/lib/api/accounting";
import { formatExact2 } from "@/lib/accounting/format";
import { balanceMark, canSaveEntry, emptyEntryLine, entryTotals, requestLines, withAmount, type EntryLineDraft } from "@/lib/accounting/journal-entry";
import { localIsoDate } from "@/lib/sales/due-dates";
import { Field, inputClass, primaryButton, secondaryButton } from "./common";
import { useSaveAction } from "@/components/ui/use-save-action";
import { ReadGate } from "@/components/ui/read-gate";

/** The manual journal entry: it is sent only when it balances, the lines with an account. */
export function JournalEntryForm({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [date, setDate] = useState(() => localIsoDate());
  const [description, setDescription] = useState("");
  const [reference, setReference] = useState("");
  const [lines, setLines] = useState<EntryLineDraft[]>(() => [emptyEntryLine(), emptyEntryLine()]);
  const { saving, runSave: runSaving } = useSaveAction();

  const picker = useQuery({
    queryKey: ["accounts-picker"],
    queryFn: () => accountingApi.listAccounts({ is_active: true, limit: 500 }),
    staleTime: 300_000,
  });
  const accounts = (picker.data?.items ?? []).filter((a) => a.is_analytic);

  const totals = entryTotals(lines);
  const mark = balanceMark(lines);
  const enabled = canSaveEntry(lines, description, saving);
  const setLine = (index: number, change: (line: EntryLineDraft) => EntryLineDraft) =>
    setLines((all) => all.map((line, i) => (i === index ? change(line) : line)));

  const save = async () => {
    if (!enabled) return;
    await runSaving(async (done) => {
      await accountingApi.createJournalEntry({ entry_date: date, description, reference, lines: requestLines(lines) });
      done("Articol contabil înregistrat.");
      await Promise.all(["journal", "accounts", "trial-balance"].map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
      onClose();
    }, "Eșec.");
  };

  return (
    <form
      aria-label="Articol contabil nou"
      className="space-y-3 rounded-xl border border-slate-200 bg-white p-4"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <h2 className="text-base font-semibold text-slate-900">Articol contabil nou</h2>
      <ReadGate
        reads={[picker]}
        exit={
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
        }
      >
        <div className="grid grid-cols-1 gap-3 md:grid-cols-[10rem_1fr_14rem]">
          <Field label="Data *">
            <input type="date" required value={date} onChange={(e) => setDate(e.target.value)} className={inputClass} />
          </Field>
          <Field label="Descriere *">
            <input
              value={description}
              onChange={(e) => setDescription(e.target.value)}
              placeholder="ex: Recepție mărfuri din factura 1234"
              className={inputClass}
            />
          </Field>
          <Field label="Referință">
            <input value={reference} onChange={(e) => setReference(e.target.value)} placeholder="Nr factură / OP / etc." className={inputClass} />
          </Field>
        </div>

        <div className="overflow-x-auto">
          <table className="w-full text-sm">
            <thead className="text-left text-xs uppercase text-slate-500">
              <tr>
                <th className="px-2 py-1 font-medium">Cont</th>
                <th className="px-2 py-1 font-medium">Debit</th>
                <th className="px-2 py-1 font-medium">Credit</th>
                <th className="px-2 py-1 font-medium">Descriere</th>
              </tr>
            </thead>
            <tbody>
              {lines.map((line, i) => (
                <tr key={i}>
                  <td className="px-2 py-1">
                    <select
                      aria-label={`Cont linia ${i + 1}`}
                      value={line.account_id}
                      onChange={(e) => setLine(i, (l) => ({ ...l, account_id: e.target.value }))}
                      className={`${inputClass} w-full min-w-56`}
                    >
                      <option value="">— alege cont —</option>
                      {accounts.map((a) => (
                        <option key={a.id} value={a.id}>
                          {a.code} — {a.name}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td className="px-2 py-1">
                    <input
                      type="number"
                      step="0.01"
                      aria-label={`Debit linia ${i + 1}`}
                      value={line.debit}
                      onChange={(e) => setLine(i, (l) => withAmount(l, "debit", e.target.value))}
                      className={`${inputClass} w-32 text-right`}
                    />
                  </td>
                  <td className="px-2 py-1">
                    <input
                      type="number"
                      step="0.01"
                      aria-label={`Credit linia ${i + 1}`}
                      value={line.credit}
                      onChange={(e) => setLine(i, (l) => withAmount(l, "credit", e.target.value))}
                      className={`${inputClass} w-32 text-right`}
                    />
                  </td>
                  <td className="px-2 py-1">
                    <input
                      aria-label={`Descriere linia ${i + 1}`}
                      value={line.description}
                      onChange={(e) => setLine(i, (l) => ({ ...l, description: e.target.value }))}
                      placeholder="opțional"
                      className={`${inputClass} w-full`}
                    />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
        <button type="button" className="text-sm font-medium text-slate-700 hover:underline" onClick={() => setLines((all) => [...all, emptyEntryLine()])}>
          + Adaugă linie
        </button>

        <div className="flex flex-wrap items-center gap-4 text-sm">
          <span>Total debit: {formatExact2(totals.debit)}</span>
          <span>Total credit: {formatExact2(totals.credit)}</span>
          {mark === "balanced" ? <span className="font-medium text-green-700">✓ Balansat</span> : null}
          {mark === "unbalanced" ? <span className="font-medium text-amber-700">⚠ Nu e balansat</span> : null}
        </div>
        <div className="flex gap-2">
          <button type="submit" disabled={!enabled} className={primaryButton}>
            {saving ? "Se salvează..." : "Înregistrează"}
          </button>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
        </div>
      </ReadGate>
    </form>
  );
}
