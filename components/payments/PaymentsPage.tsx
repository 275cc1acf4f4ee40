"use client";

import { labelOf } from "@/lib/format/own-key";
import { useMemo, useState } from "react";
import Link from "next/link";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { toast } from "sonner";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { inputClass } from "@/components/documents/form-classes";
import { errorText } from "@/lib/api/error-text";
import {
  PAYMENT_DIALOG_METHODS,
  paymentListMethodLabels,
  paymentStatusLabels,
  paymentsApi,
  receiptsApi,
  type Payment,
  type PaymentDirection,
  type PaymentStatus,
} from "@/lib/api/payments";
import { useAuthStore } from "@/lib/auth/store";
import { amountText } from "@/lib/payments/collection";
import { allocationTexts, matchesPaymentSearch, paymentTotals } from "@/lib/payments/lists";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { TreasuryAccountsPanel } from "./TreasuryAccountsPanel";
import { saveAndTell } from "@/components/ui/use-save-action";

const listMethodLabel = (m: string) => labelOf(paymentListMethodLabels, m);
const statusLabel = (s: string) => labelOf(paymentStatusLabels, s);

export function PaymentsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [direction, setDirection] = useState<PaymentDirection | "">("");
  const [status, setStatus] = useState<PaymentStatus | "">("");
  const [method, setMethod] = useState("");
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [search, setSearch] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [direction, status, method, from, to] });

  const list = useQuery({
    queryKey: ["payments", companyId, page, perPage, direction, status, method, from, to],
    queryFn: () => paymentsApi.list({ direction, status, method, date_from: from, date_to: to, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = useMemo(() => (list.data?.items ?? []).filter((p) => matchesPaymentSearch(p, search)), [list.data, search]);
  const totals = paymentTotals(rows);

  const reset = () => {
    setDirection("");
    setStatus("");
    setMethod("");
    setFrom("");
    setTo("");
    setSearch("");
  };

  const afterChange = () =>
    Promise.all([["payments"], ["invoices"], ["dashboard-summary"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));

  const cancel = async (p: Payment) => {
    if (!(await confirmDialog(`Anulezi plata de ${amountText(p.amount)} ${p.currency ?? "RON"}?`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await paymentsApi.cancel(p.id);
      done("Plată anulată — status factură recalculat.");
      await afterChange();
    }, "Anulare eșuată.");
  };
  const remove = async (p: Payment) => {
    if (!(await confirmDialog("Sigur ștergi încasarea? Factura legată va fi eliberată.", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await paymentsApi.delete(p.id);
      done("Încasare ștearsă — factura legată a fost eliberată.");
      await afterChange();
    }, "Ștergere eșuată.");
  };

  const filterClass = `${inputClass} w-auto`;
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">Plăți & Încasări</h1>
          <p className="text-sm text-slate-600">
            Toate plățile indiferent de metodă (transfer bancar, numerar, card, compensare). Pentru detalii pe plățile cash + chitanțe vezi
            pagina dedicată „Chitanțe".
          </p>
        </div>
        <Link href="/plati/banca" className="rounded-md border border-slate-300 bg-white px-3 py-2 text-sm hover:bg-slate-50">
          Tranzacții bancare
        </Link>
      </header>

      <TreasuryAccountsPanel />

      <div className="flex flex-wrap items-end gap-2">
        <select aria-label="Direcție" className={filterClass} value={direction} onChange={(e) => setDirection(e.target.value as PaymentDirection | "")}>
          <option value="">Toate direcțiile</option>
          <option value="incoming">Încasări</option>
          <option value="outgoing">Decontări</option>
        </select>
        <select aria-label="Status" className={filterClass} value={status} onChange={(e) => setStatus(e.target.value as PaymentStatus | "")}>
          <option value="">Toate statusurile</option>
          <option value="confirmed">Confirmată</option>
          <option value="draft">Ciornă</option>
          <option value="cancelled">Anulată</option>
        </select>
        <select aria-label="Metodă" className={filterClass} value={method} onChange={(e) => setMethod(e.target.value)}>
          <option value="">Toate metodele</option>
          {PAYMENT_DIALOG_METHODS.map((m) => (
            <option key={m} value={m}>
              {paymentListMethodLabels[m]}
            </option>
          ))}
        </select>
        <label className="text-xs text-slate-600">
          De la
          <input type="date" className={filterClass} value={from} onChange={(e) => setFrom(e.target.value)} />
        </label>
        <label className="text-xs text-slate-600">
          Până la
          <input type="date" className={filterClass} value={to} onChange={(e) => setTo(e.target.value)} />
        </label>
        <button type="button" onClick={reset} className="rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm hover:bg-slate-50">
          Reset
        </button>
        <SearchField
          value={search}
          onChange={setSearch}
          placeholder="Caută client / furnizor / referință / factură..."
          label="Caută plăți"
          className="relative min-w-64 flex-1"
        />
      </div>

      <div className="grid grid-cols-3 gap-3">
        {[
          ["Încasări (confirmate)", totals.incoming, "text-emerald-700"],
          ["Decontări (confirmate)", totals.outgoing, "text-red-700"],
          ["Net (sold)", totals.net, "text-slate-900"],
        ].map(([label, value, color]) => (
          <div key={label} className="rounded-xl border border-slate-200 bg-white p-3">
            <p className="text-xs text-slate-500">{label}</p>
            <p className={`text-lg font-semibold ${color}`}>{list.data ? `${value} RON` : "…"}</p>
          </div>
        ))}
      </div>

      {list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă plățile...</p>
      ) : list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare la încărcarea plăților." onRetry={() => list.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-600">
          Nicio plată găsită cu filtrele curente. Adaugă încasări din pagina Facturi → acțiunea &quot;Încasează plată&quot;.
        </p>
      ) : (
        <>
          <ListTable
            headers={["Data", "Direcție", "Parte", "Metodă", "Sumă", "Alocat pe", "Referință", "Chitanță", "Status", "Acțiuni"]}
            wideHeaders={["Metodă", "Referință"]}
          >
            {rows.map((p) => (
              <tr key={p.id} data-testid="payment-row" className={p.status === "cancelled" ? "text-slate-400" : ""}>
                <td className="whitespace-nowrap px-3 py-2">
                  {p.payment_date}
                  <DroppedFields fields={[listMethodLabel(p.method), p.reference]} />
                </td>
                <td className="px-3 py-2">{p.direction === "incoming" ? "Încasare" : "Decontare"}</td>
                <td className="px-3 py-2">{p.client_name || p.supplier_name || "—"}</td>
                <td className={`px-3 py-2 ${wideColumn}`}>{listMethodLabel(p.method)}</td>
                <td className="whitespace-nowrap px-3 py-2 font-medium">{`${amountText(p.amount)} ${p.currency ?? "RON"}`}</td>
                <td className="px-3 py-2">
                  {allocationTexts(p).map((t) => (
                    <div key={t}>{t}</div>
                  ))}
                </td>
                <td className={`px-3 py-2 ${wideColumn}`}>{p.reference || ""}</td>
                <td className="px-3 py-2">
                  {p.receipt ? (
                    p.receipt.has_pdf ? (
                      <button
                        type="button"
                        className="text-indigo-700 underline"
                        // The number alone does not say that the press saves the receipt's file.
                        aria-label={`Descarcă chitanța ${p.receipt.document_number}`}
                        onClick={() => void receiptsApi.downloadPdf(p.receipt!).catch((e) => toast.error(errorText(e, "Descărcare eșuată.")))}
                      >
                        {p.receipt.document_number}
                      </button>
                    ) : (
                      p.receipt.document_number
                    )
                  ) : null}
                </td>
                <td className="px-3 py-2">{statusLabel(p.status)}</td>
                <td className="px-3 py-2">
                  <div className="flex flex-wrap gap-x-2">
                    {p.status === "confirmed" ? (
                      <button type="button" className="text-amber-700 underline" onClick={() => void cancel(p)}>
                        Anulează
                      </button>
                    ) : null}
                    <button type="button" className="text-red-700 underline" onClick={() => void remove(p)}>
                      Șterge
                    </button>
                  </div>
                </td>
              </tr>
            ))}
          </ListTable>
        </>
      )}
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
    </div>
  );
}
