"use client";

import { labelOf } from "@/lib/format/own-key";
import { useMemo } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { cashAccountsApi, cashAccountsPickerQueryKey } from "@/lib/api/cash-accounts";
import { paymentsApi, receiptsApi, type Payment } from "@/lib/api/payments";
import { COMPANY_SETTINGS_STALE_MS, companySettingsCalls, companySettingsQueryKey, paymentMethodLabels } from "@/lib/api/settings";
import { formatMoney } from "@/lib/format/money";
import { localToday } from "@/lib/invoices/display-dates";
import {
  CASH_CAP_TEXT,
  CASH_RECEIPT_NOTE,
  accountsForMethod,
  amountText,
  canSaveCollection,
  centsText,
  exceedsCashCap,
  exceedsRest,
  offeredCollectionMethods,
  preselectedAccount,
  restToCollect,
} from "@/lib/payments/collection";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { useReadForm } from "@/lib/ui/use-read-form";

export interface CollectPaymentInvoice {
  id: number;
  document_number: string;
  client_id: number | null;
  client_name?: string | null;
  total: string;
  paid_amount?: string;
  currency?: string | null;
}

/** The invoice's share of a payment: what was allocated to it. */
function allocatedTo(payment: Payment, invoiceId: number): string {
  return amountText(payment.allocations.filter((a) => a.invoice_id === invoiceId).reduce((s, a) => s + Number(a.amount), 0));
}

const methodLabel = (m: string) => labelOf(paymentMethodLabels, m);

type CollectPaymentProps = { open: boolean; invoice: CollectPaymentInvoice | null; onClose: () => void };

/** Each opening (and each invoice) is a form of its own, started afresh. */
export function CollectPaymentDialog(props: CollectPaymentProps) {
  return <CollectPaymentForm key={props.open && props.invoice ? props.invoice.id : "closed"} {...props} />;
}

function CollectPaymentForm({ open, invoice, onClose }: CollectPaymentProps) {
  const queryClient = useQueryClient();
  const settings = useQuery({ queryKey: companySettingsQueryKey, queryFn: () => companySettingsCalls.getSettings(), staleTime: COMPANY_SETTINGS_STALE_MS, enabled: open });
  const accountsQuery = useQuery({ queryKey: cashAccountsPickerQueryKey, queryFn: () => cashAccountsApi.list(true), staleTime: 60_000, enabled: open });
  const earlier = useQuery({
    queryKey: ["payments-by-invoice", invoice?.id],
    queryFn: () => paymentsApi.list({ direction: "incoming", limit: 50 }),
    staleTime: 30_000,
    enabled: open && invoice !== null,
  });
  const accounts = useMemo(() => accountsQuery.data?.items ?? [], [accountsQuery.data]);
  const invoicing = settings.data?.invoicing;
  const { methods, selected } = offeredCollectionMethods(invoicing?.enabled_payment_methods, invoicing?.default_payment_method);

  const rest = invoice ? restToCollect(invoice.total, invoice.paid_amount) : restToCollect(0, 0);
  const currency = invoice?.currency || "RON";
  // The form starts from the rest, today, the first offered method and its account; what the user
  // changes stays through the reads that come back meanwhile (a cancelled earlier collection).
  const [form, setForm] = useReadForm({ rest: centsText(rest), selected, account: preselectedAccount(selected, accounts)?.id ?? null }, (read) => ({
    amount: read.rest,
    date: localToday(),
    method: read.selected,
    accountId: read.account,
    reference: "",
    notes: "",
  }));
  const { amount, date, method, accountId, reference, notes } = form;
  const set = (patch: Partial<typeof form>) => setForm((f) => ({ ...f, ...patch }));
  const setMethod = (next: string) => set({ method: next as typeof method, accountId: preselectedAccount(next, accounts)?.id ?? null });
  const { saving, runSave } = useSaveAction();

  if (!invoice) return null;
  const offeredAccounts = accountsForMethod(method, accounts);
  const capped = exceedsCashCap(method, invoice.currency, amount);
  const canSave = canSaveCollection(method, invoice.currency, amount) && !saving;
  const previous = (earlier.data?.items ?? []).filter((p) => p.allocations.some((a) => a.invoice_id === invoice.id));

  const reloadAfterPayment = async () => {
    await Promise.all(
      [["invoices"], ["payments"], ["payments-by-invoice"], ["dashboard-summary"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
    );
  };

  const save = () =>
    runSave(async (done) => {
      const sent = amountText(amount);
      const payment = await paymentsApi.create({
        direction: "incoming",
        method,
        amount: sent,
        payment_date: date,
        currency,
        cash_account_id: accountId,
        client_id: invoice.client_id ?? null,
        invoice_id: invoice.id,
        reference,
        notes,
      });
      done(`Încasare înregistrată: ${sent} ${currency}`);
      await reloadAfterPayment();
      const receipt = payment.receipt;
      if (receipt && receipt.has_pdf) {
        done(`Chitanța ${receipt.document_number} a fost generată.`);
        receiptsApi.openPdf(receipt.id).catch(() => undefined);
      }
      onClose();
    }, "Înregistrare eșuată.");

  const cancelEarlier = async (p: Payment) => {
    const share = allocatedTo(p, invoice.id);
    if (!(await confirmDialog(`Anulezi încasarea de ${share} ${p.currency ?? currency}?`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await paymentsApi.cancel(p.id);
      done("Plată anulată — status factură recalculat.");
      await reloadAfterPayment();
    }, "Anulare eșuată.");
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title={`Încasează factura ${invoice.document_number}`}
      description={`Client: ${invoice.client_name ?? "—"}`}
      reads={[settings, accountsQuery, earlier]}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={!canSave} onClick={() => void save()}>
            Înregistrează încasarea
          </button>
        </>
      }
    >
      <div className="space-y-4">
        <div className="grid grid-cols-3 gap-2 text-sm">
          {[
            ["Total factură", formatMoney(invoice.total, currency)],
            ["Plătit deja", formatMoney(invoice.paid_amount ?? 0, currency)],
            ["Rest de încasat", formatMoney(centsText(rest), currency)],
          ].map(([label, value]) => (
            <div key={label} className="rounded-lg border border-slate-200 bg-slate-50 p-2">
              <p className="text-xs text-slate-500">{label}</p>
              <p className="font-semibold text-slate-900">{value}</p>
            </div>
          ))}
        </div>
        <div className="grid grid-cols-2 gap-3">
          <label>
            <span className={labelClass}>Sumă încasată</span>
            <input type="number" step="0.01" className={inputClass} value={amount} onChange={(e) => set({ amount: e.target.value })} />
          </label>
          <label>
            <span className={labelClass}>Data plății</span>
            <input type="date" className={inputClass} value={date} onChange={(e) => set({ date: e.target.value })} />
          </label>
          <label>
            <span className={labelClass}>Metodă plată</span>
            <select className={inputClass} value={method} onChange={(e) => setMethod(e.target.value)}>
              {methods.map((m) => (
                <option key={m} value={m}>
                  {methodLabel(m)}
                </option>
              ))}
            </select>
          </label>
          <label>
            <span className={labelClass}>Cont casă / bancă</span>
            <select
              className={inputClass}
              value={accountId ?? ""}
              disabled={accounts.length === 0}
              onChange={(e) => set({ accountId: e.target.value ? Number(e.target.value) : null })}
            >
              <option value="">— Fără cont —</option>
              {offeredAccounts.map((a) => (
                <option key={a.id} value={a.id}>
                  {`${a.name} (${a.account_type})`}
                </option>
              ))}
            </select>
          </label>
        </div>
        {accountsQuery.isSuccess && accounts.length === 0 ? (
          <p className="rounded-md bg-amber-50 p-2 text-sm text-amber-900">
            Nu ai niciun cont (casă/bancă/POS) configurat. Mergi în{" "}
            <Link href="/setari/integrari" className="underline">
              Setări → Conturi casă
            </Link>{" "}
            ca să adaugi unul. Poți totuși înregistra plata fără cont — va fi marcată cash-pe-loc.
          </p>
        ) : null}
        {exceedsRest(amount, rest) ? (
          <p className="text-sm text-amber-700">{`Suma depășește restul (${centsText(rest)}) — diferența va rămâne necalocată.`}</p>
        ) : null}
        {method === "cash" ? (
          capped ? (
            <p role="alert" className="rounded-md bg-red-50 p-2 text-sm text-red-800">
              {CASH_CAP_TEXT}
            </p>
          ) : (
            <p className="text-sm text-slate-600">{CASH_RECEIPT_NOTE}</p>
          )
        ) : null}
        <label className="block">
          <span className={labelClass}>Referință (OP, chitanță nr, txn ID)</span>
          <input className={inputClass} placeholder="ex: OP 123/2026, CH-456" value={reference} onChange={(e) => set({ reference: e.target.value })} />
        </label>
        <label className="block">
          <span className={labelClass}>Note (opțional)</span>
          <textarea rows={2} className={inputClass} value={notes} onChange={(e) => set({ notes: e.target.value })} />
        </label>
        {previous.length > 0 ? (
          <div>
            <p className="mb-1 text-sm font-medium text-slate-800">{`Încasări anterioare (${previous.length})`}</p>
            <ul className="divide-y divide-slate-100 rounded-lg border border-slate-200 text-sm">
              {previous.map((p) => (
                <li key={p.id} data-testid="earlier-collection" className="flex flex-wrap items-center justify-between gap-2 px-3 py-2">
                  <span className={p.status === "cancelled" ? "text-slate-400 line-through" : ""}>
                    {`${p.payment_date} — ${allocatedTo(p, invoice.id)} ${p.currency ?? currency} • ${methodLabel(p.method)}`}
                    {p.reference ? ` • ${p.reference}` : ""}
                    {p.receipt ? ` • ${p.receipt.document_number}` : ""}
                  </span>
                  <span className="flex gap-2">
                    {p.receipt?.has_pdf ? (
                      <button
                        type="button"
                        className="text-indigo-700 underline"
                        onClick={() => void receiptsApi.downloadPdf(p.receipt!).catch(() => toast.error("Descărcare eșuată."))}
                      >
                        {`Chitanța ${p.receipt.document_number}`}
                      </button>
                    ) : null}
                    {p.status !== "cancelled" ? (
                      <button type="button" className="text-red-700 underline" onClick={() => void cancelEarlier(p)}>
                        Anulează
                      </button>
                    ) : null}
                  </span>
                </li>
              ))}
            </ul>
          </div>
        ) : null}
      </div>
    </PanelDialog>
  );
}
