"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ArrowDownLeft, ArrowUpRight, EyeOff } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { errorText } from "@/lib/api/error-text";
import { invoicesApi } from "@/lib/api/invoices";
import { openBankingApi, type BankTransaction, type BankTransactionStatus } from "@/lib/api/open-banking";
import { useAuthStore } from "@/lib/auth/store";
import { isIncoming, isOpenForMatch, lastFour, openInvoiceLabel } from "@/lib/payments/bank";
import { StatementImportDialog } from "./StatementImportDialog";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

export const bankTransactionStatusLabels: Record<BankTransactionStatus, { label: string; className: string }> = {
  new: { label: "Nepotrivită", className: "bg-amber-100 text-amber-800" },
  matched: { label: "Asociată", className: "bg-emerald-100 text-emerald-800" },
  ignored: { label: "Ignorată", className: "bg-slate-100 text-slate-600" },
};

function MatchRow({ transaction, onClose }: { transaction: BankTransaction; onClose: () => void }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const invoices = useQuery({
    queryKey: ["open-invoices-for-match", companyId],
    queryFn: () => invoicesApi.list({ document_type: "invoice", limit: 100 }),
    staleTime: 60_000,
  });
  const open = (invoices.data?.items ?? []).filter(isOpenForMatch);
  const [invoiceId, setInvoiceId] = useState<number | null>(null);
  const { saving, runSave } = useSaveAction();
  const confirm = () =>
    runSave(async (done) => {
      await openBankingApi.matchTransaction(transaction.id, invoiceId!);
      done("Încasare creată și asociată cu factura.");
      onClose();
      await Promise.all(
        [["bank-transactions"], ["invoices"], ["payments"], ["dashboard-summary"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
      );
    }, "Asociere eșuată.");
  return (
    <tr className="bg-slate-50">
      <td colSpan={7} className="px-3 py-2">
        <div className="flex flex-wrap items-center gap-2">
          {failedRead(invoices) ? (
            <ReadFailure error={invoices.error} onRetry={() => invoices.refetch()} />
          ) : invoices.isLoading ? (
            <span className="text-sm text-slate-500">Se încarcă…</span>
          ) : (
            <select
              aria-label="Factura"
              className={`${inputClass} w-auto min-w-80`}
              value={invoiceId ?? ""}
              onChange={(e) => setInvoiceId(e.target.value ? Number(e.target.value) : null)}
            >
              <option value="">— Alege factura —</option>
              {open.map((i) => (
                <option key={i.id} value={i.id}>
                  {openInvoiceLabel(i)}
                </option>
              ))}
            </select>
          )}
          <button type="button" className={primaryButton} disabled={invoiceId === null || saving} onClick={() => void confirm()}>
            Creează încasarea
          </button>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
        </div>
      </td>
    </tr>
  );
}

export function BankTransactionsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [status, setStatus] = useState<BankTransactionStatus | "">("");
  const [matching, setMatching] = useState<number | null>(null);
  const [importing, setImporting] = useState(false);
  const sync = useSaveAction();
  const list = useQuery({
    queryKey: ["bank-transactions", companyId, status],
    queryFn: () => openBankingApi.listTransactions({ status, limit: 200 }),
  });
  const rows = Array.isArray(list.data) ? list.data : [];

  const runSync = () =>
    sync.runSave(async (done) => {
      const answer = await openBankingApi.sync();
      done(`Sincronizat: ${answer.new_transactions} tranzacții noi, ${answer.auto_matched} potrivite automat.`);
      await Promise.all([["bank-transactions"], ["invoices"], ["payments"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
    }, "Sincronizare eșuată.");

  const ignore = async (t: BankTransaction) => {
    await saveAndTell(async () => {
      await openBankingApi.ignoreTransaction(t.id);
      await queryClient.invalidateQueries({ queryKey: ["bank-transactions"] });
    }, "Operațiune eșuată.");
  };

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <Link href="/plati" className="text-sm text-slate-600 hover:text-slate-900">
            ← Plăți
          </Link>
          <h1 className="text-2xl font-semibold text-slate-900">Tranzacții bancare</h1>
          <p className="text-sm text-slate-600">Extrasul sincronizat prin Open Banking. Asociază încasările cu facturile sau ignoră ce nu e relevant.</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <select aria-label="Stare" className={`${inputClass} w-auto`} value={status} onChange={(e) => setStatus(e.target.value as BankTransactionStatus | "")}>
            <option value="">Toate</option>
            <option value="new">Nepotrivite</option>
            <option value="matched">Asociate</option>
            <option value="ignored">Ignorate</option>
          </select>
          <button type="button" className={secondaryButton} onClick={() => setImporting(true)}>
            Import extras
          </button>
          <button type="button" className={primaryButton} disabled={sync.saving} onClick={() => void runSync()}>
            Sincronizează
          </button>
        </div>
      </header>

      {list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare la încărcarea tranzacțiilor." onRetry={() => list.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-600">
          {`Nicio tranzacție${status ? " cu acest filtru" : ""}. Apasă `}
          <button type="button" className="font-medium underline" onClick={() => setImporting(true)}>
            Import extras
          </button>
          {" ca să încarci un fișier din bancă, sau conectează banca automat din "}
          <Link href="/setari/integrari" className="underline">
            Setări → Conturi casă & bancă
          </Link>
          .
        </p>
      ) : (
        <ListTable headers={["Data", "Sumă", "Contraparte", "Descriere", "Cont", "Stare", "Acțiuni"]}>
          {rows.flatMap((t) => {
            const incoming = isIncoming(t.amount);
            const badge = ownEntry(bankTransactionStatusLabels, t.status) ?? { label: t.status, className: "bg-slate-100" };
            const row = (
              <tr key={t.id} data-testid="bank-transaction">
                <td className="whitespace-nowrap px-3 py-2">{t.booking_date}</td>
                <td className={`whitespace-nowrap px-3 py-2 font-medium ${incoming ? "text-emerald-700" : "text-red-700"}`}>
                  {incoming ? <ArrowDownLeft className="mr-1 inline h-4 w-4" aria-label="Intrare" /> : <ArrowUpRight className="mr-1 inline h-4 w-4" aria-label="Ieșire" />}
                  {`${t.amount} ${t.currency}`}
                </td>
                <td className="px-3 py-2" title={t.counterparty_iban ?? undefined}>
                  {t.counterparty_name || "—"}
                </td>
                <td className="max-w-72 px-3 py-2">{t.description || "—"}</td>
                <td className="whitespace-nowrap px-3 py-2">{`${t.institution_name ?? ""} ${lastFour(t.account_iban)}`.trim()}</td>
                <td className="px-3 py-2">
                  <span className={`rounded-full px-2 py-0.5 text-xs font-medium ${badge.className}`}>{badge.label}</span>
                </td>
                <td className="whitespace-nowrap px-3 py-2">
                  {t.status === "new" ? (
                    <span className="flex gap-2">
                      {incoming ? (
                        <button type="button" className="text-indigo-700 underline" onClick={() => setMatching(matching === t.id ? null : t.id)}>
                          Asociază cu factură
                        </button>
                      ) : null}
                      <button type="button" aria-label="Ignoră tranzacția" title="Ignoră tranzacția" className="text-slate-500" onClick={() => void ignore(t)}>
                        <EyeOff className="h-4 w-4" aria-hidden />
                      </button>
                    </span>
                  ) : null}
                </td>
              </tr>
            );
            return matching === t.id ? [row, <MatchRow key={`match-${t.id}`} transaction={t} onClose={() => setMatching(null)} />] : [row];
          })}
        </ListTable>
      )}
      <StatementImportDialog open={importing} onClose={() => setImporting(false)} />
    </div>
  );
}
