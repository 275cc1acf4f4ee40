"use client";

import { useEffect, useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { cashAccountsApi, cashAccountsPickerQueryKey } from "@/lib/api/cash-accounts";
import { openBankingApi, type StatementFormat } from "@/lib/api/open-banking";
import { statementAccountLabel } from "@/lib/payments/bank";
import { useReadForm } from "@/lib/ui/use-read-form";

const FORMATS: Record<StatementFormat, { label: string; hint: string; accept: string }> = {
  csv: { label: "CSV (Excel)", hint: "Export din internet banking (BT24, Home’Bank ING etc.) → fișier CSV.", accept: ".csv,text/csv" },
  mt940: { label: "MT940", hint: "Format standard SWIFT MT940 (ex: BT Ultra Web → export MT940).", accept: ".sta,.mt940,.txt" },
};

export function StatementImportDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const accountsQuery = useQuery({ queryKey: cashAccountsPickerQueryKey, queryFn: () => cashAccountsApi.list(true), staleTime: 60_000, enabled: open });
  const accounts = accountsQuery.data?.items ?? [];
  const [fmt, setFmt] = useState<StatementFormat>("csv");
  const [file, setFile] = useState<File | null>(null);
  const fileInput = useRef<HTMLInputElement | null>(null);
  const { saving, runSave } = useSaveAction();

  // Each opening starts without a file and on the default account.
  const defaultId = (accounts.find((a) => a.is_default) ?? accounts[0])?.id ?? null;
  const [accountId, setAccountId] = useReadForm(defaultId, (read): number | null => read, open);
  useEffect(() => {
    if (!open) return;
    setFile(null);
    if (fileInput.current) fileInput.current.value = "";
  }, [open]);

  const submit = () =>
    runSave(async (done) => {
      const answer = await openBankingApi.importStatement(accountId!, fmt, file!);
      done(`Import: ${answer.new} tranzacții noi din ${answer.parsed}, ${answer.auto_matched} potrivite automat cu facturi.`);
      await Promise.all(
        [["bank-transactions"], ["invoices"], ["payments"], ["dashboard-summary"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
      );
      onClose();
    }, "Import eșuat.");

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Import extras de cont"
      reads={[accountsQuery]}
      description="Încarcă extrasul descărcat din banca ta — tranzacțiile se potrivesc automat cu facturile."
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={accountId === null || file === null || saving} onClick={() => void submit()}>
            Importă
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <label className="block">
          <span className={labelClass}>Cont de casă / bancă</span>
          <select className={inputClass} value={accountId ?? ""} onChange={(e) => setAccountId(e.target.value ? Number(e.target.value) : null)}>
            <option value="">— Alege contul —</option>
            {accounts.map((a) => (
              <option key={a.id} value={a.id}>
                {statementAccountLabel(a)}
              </option>
            ))}
          </select>
        </label>
        {accountsQuery.isSuccess && accounts.length === 0 ? (
          <p className="text-sm text-amber-800">Nu ai conturi configurate. Adaugă unul în Setări → Conturi casă & bancă.</p>
        ) : null}
        <fieldset>
          <legend className={labelClass}>Format fișier</legend>
          <div className="flex gap-4">
            {(Object.keys(FORMATS) as StatementFormat[]).map((f) => (
              <label key={f} className="flex items-center gap-2 text-sm">
                <input type="radio" name="statement-format" checked={fmt === f} onChange={() => setFmt(f)} />
                {FORMATS[f].label}
              </label>
            ))}
          </div>
          <p className={hintClass}>{FORMATS[fmt].hint}</p>
        </fieldset>
        <label className="block">
          <span className={labelClass}>Fișier extras</span>
          <input
            ref={fileInput}
            type="file"
            accept={FORMATS[fmt].accept}
            className="block w-full text-sm"
            onChange={(e) => setFile(e.target.files?.[0] ?? null)}
          />
        </label>
      </div>
    </PanelDialog>
  );
}
