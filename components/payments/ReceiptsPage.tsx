"use client";

import { labelOf } from "@/lib/format/own-key";
import { useMemo, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { toast } from "sonner";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { inputClass } from "@/components/documents/form-classes";
import { errorText } from "@/lib/api/error-text";
import { paymentStatusLabels, paymentsApi, receiptsApi, type Payment } from "@/lib/api/payments";
import { useAuthStore } from "@/lib/auth/store";
import { amountText } from "@/lib/payments/collection";
import { lacksReceipt, matchesReceiptSearch, receiptCounters } from "@/lib/payments/lists";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { saveAndTell, type SaveWrite } from "@/components/ui/use-save-action";

const statusLabel = (s: string) => labelOf(paymentStatusLabels, s);

export function ReceiptsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [onlyMissing, setOnlyMissing] = useState(false);
  const [search, setSearch] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [from, to] });

  const list = useQuery({
    queryKey: ["payments-cash", companyId, page, perPage, from, to],
    queryFn: () => paymentsApi.list({ method: "cash", date_from: from, date_to: to, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = useMemo(
    () => (list.data?.items ?? []).filter((p) => (!onlyMissing || lacksReceipt(p)) && matchesReceiptSearch(p, search)),
    [list.data, onlyMissing, search],
  );
  const counters = receiptCounters(rows);

  const reload = () =>
    Promise.all([["payments-cash"], ["payments"], ["invoices"], ["dashboard-summary"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));

  const run = (write: SaveWrite, failure: string) =>
    saveAndTell(async (done) => {
      await write(done);
      await reload();
    }, failure);

  const generate = (p: Payment) =>
    run(async (done) => {
      const answer = await paymentsApi.generateReceipt(p.id);
      done(`Chitanță generată: ${answer.receipt?.document_number ?? "(necunoscut)"}`);
    }, "Generare eșuată.");
  const cancel = async (p: Payment) => {
    if (!(await confirmDialog(`Anulezi plata de ${amountText(p.amount)} ${p.currency ?? "RON"}? Chitanța va fi marcată ANULATĂ.`, { danger: true }))) return;
    await run(async (done) => {
      await paymentsApi.cancel(p.id);
      done("Plată anulată — chitanța s-a marcat ANULATĂ.");
    }, "Eșec.");
  };
  const removeReceipt = async (p: Payment) => {
    const receipt = p.receipt!;
    if (!(await confirmDialog(`Ștergi definitiv chitanța ${receipt.document_number}? Plata rămâne.`, { danger: true }))) return;
    await run(async (done) => {
      await receiptsApi.delete(receipt.id);
      done("Chitanță ștearsă.");
    }, "Ștergere eșuată.");
  };

  const link = "underline";
  return (
    <div className="space-y-4">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">Chitanțe & Plăți Numerar</h1>
        <p className="text-sm text-slate-600">
          Plățile în numerar sunt sursa chitanțelor (OMFP 3512/2008): la salvarea unei încasări cash chitanța se generează automat.
        </p>
      </header>

      <div className="flex flex-wrap items-end gap-2">
        <label className="text-xs text-slate-600">
          De la
          <input type="date" className={`${inputClass} w-auto`} value={from} onChange={(e) => setFrom(e.target.value)} />
        </label>
        <label className="text-xs text-slate-600">
          până la
          <input type="date" className={`${inputClass} w-auto`} value={to} onChange={(e) => setTo(e.target.value)} />
        </label>
        <label className="flex items-center gap-2 py-2 text-sm text-slate-700">
          <input type="checkbox" checked={onlyMissing} onChange={(e) => setOnlyMissing(e.target.checked)} className="h-4 w-4" />
          Doar fără chitanță
        </label>
        <SearchField
          value={search}
          onChange={setSearch}
          placeholder="Caută nr chitanță, client/furnizor, factură, referință..."
          label="Caută chitanțe"
          className="relative min-w-64 flex-1"
        />
      </div>

      <div className="grid grid-cols-4 gap-3">
        {[
          ["Total plăți cash", String(counters.total)],
          ["Cu chitanță", String(counters.withReceipt)],
          ["Fără chitanță", String(counters.withoutReceipt)],
          ["Sumă încasată", `${counters.collected} RON`],
        ].map(([label, value]) => (
          <div key={label} className="rounded-xl border border-slate-200 bg-white p-3">
            <p className="text-xs text-slate-500">{label}</p>
            <p className="text-lg font-semibold text-slate-900">{list.data ? value : "…"}</p>
          </div>
        ))}
      </div>

      {list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare la încărcare." onRetry={() => list.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-600">
          {onlyMissing
            ? "Toate plățile cash au chitanță emisă. Filtru gol."
            : 'Nicio plată în numerar. Încasează o factură cu metoda „Numerar" pentru a genera automat.'}
        </p>
      ) : (
        <ListTable
          headers={["Data", "Direcție", "Plătitor/Beneficiar", "Factură", "Sumă", "Chitanță", "Status", "Casier", "Acțiuni"]}
          wideHeaders={["Direcție", "Casier"]}
        >
          {rows.map((p) => (
            <tr key={p.id} data-testid="cash-row">
              <td className="whitespace-nowrap px-3 py-2">
                {p.payment_date}
                <DroppedFields fields={[p.direction === "incoming" ? "Încasare" : "Plată", p.cash_account_name]} />
              </td>
              <td className={`px-3 py-2 ${wideColumn}`}>{p.direction === "incoming" ? "Încasare" : "Plată"}</td>
              <td className="px-3 py-2">{p.client_name || p.supplier_name || "—"}</td>
              <td className="px-3 py-2">{p.allocations.length ? p.allocations.map((a) => a.invoice_number ?? a.supplier_invoice_number).join(", ") : "Nealocată"}</td>
              <td className="whitespace-nowrap px-3 py-2 font-medium">{`${amountText(p.amount)} ${p.currency ?? "RON"}`}</td>
              <td className="px-3 py-2">
                {p.receipt ? (
                  <span>
                    {p.receipt.document_number}
                    {p.receipt.is_cancelled ? <span className="ml-1 rounded bg-red-100 px-1 text-xs font-semibold text-red-700">ANULATĂ</span> : null}
                  </span>
                ) : p.status === "confirmed" ? (
                  <span className="text-amber-700">Fără chitanță</span>
                ) : null}
              </td>
              <td className="px-3 py-2">{statusLabel(p.status)}</td>
              <td className={`px-3 py-2 ${wideColumn}`}>{p.cash_account_name ?? ""}</td>
              <td className="px-3 py-2">
                <div className="flex flex-wrap gap-x-2">
                  {p.receipt?.has_pdf ? (
                    <button
                      type="button"
                      className={`${link} text-indigo-700`}
                      onClick={() => void receiptsApi.downloadPdf(p.receipt!).catch((e) => toast.error(errorText(e, "Descărcare eșuată.")))}
                    >
                      PDF
                    </button>
                  ) : null}
                  {p.status === "confirmed" && !p.receipt ? (
                    <button type="button" className={`${link} text-emerald-700`} onClick={() => void generate(p)}>
                      Generează
                    </button>
                  ) : null}
                  {p.status === "confirmed" ? (
                    <button type="button" className={`${link} text-amber-700`} onClick={() => void cancel(p)}>
                      Anulează
                    </button>
                  ) : null}
                  {p.receipt ? (
                    <button type="button" className={`${link} text-red-700`} onClick={() => void removeReceipt(p)}>
                      Șterge chitanța
                    </button>
                  ) : null}
                </div>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
    </div>
  );
}
